// Points the user's data folder elsewhere while it lives: XDG_DATA_HOME set to
// the given folder (HOME to its parent), or both unset for an empty one. The
// tests never touch the real home.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class UserDataHome {
  public:
    explicit UserDataHome(const std::filesystem::path& xdg)
        : xdg_(saved("XDG_DATA_HOME")), home_(saved("HOME")) {
        if (xdg.empty()) {
            ::unsetenv("XDG_DATA_HOME");
            ::unsetenv("HOME");
        } else {
            ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
            ::setenv("HOME", xdg.parent_path().c_str(), 1);
        }
    }
    ~UserDataHome() {
        restore("XDG_DATA_HOME", xdg_);
        restore("HOME", home_);
    }
    UserDataHome(const UserDataHome&) = delete;
    UserDataHome& operator=(const UserDataHome&) = delete;

  private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> xdg_, home_;
};
