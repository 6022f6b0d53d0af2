// Points the user's settings folder elsewhere while it lives (XDG_CONFIG_HOME
// set to the given folder), and puts the display's units back to US after,
// so no test sees another's choice or the real home's.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "season/units.h"

class UserConfigHome {
  public:
    explicit UserConfigHome(const std::filesystem::path& xdg) {
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) saved_ = value;
        ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    }
    ~UserConfigHome() {
        if (saved_)
            ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        set_display_units(Units::US);
    }
    UserConfigHome(const UserConfigHome&) = delete;
    UserConfigHome& operator=(const UserConfigHome&) = delete;

    // The settings file under the folder.
    static std::filesystem::path settings(const std::filesystem::path& xdg) {
        return xdg / "dewlet" / "settings";
    }

  private:
    std::optional<std::string> saved_;
};

// The display's units for a scope, US again after.
class ShownUnits {
  public:
    explicit ShownUnits(Units units) { set_display_units(units); }
    ~ShownUnits() { set_display_units(Units::US); }
    ShownUnits(const ShownUnits&) = delete;
    ShownUnits& operator=(const ShownUnits&) = delete;
};
