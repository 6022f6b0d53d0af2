/*
 * Switches the process's current folder for the life of one object, and ties a temporary folder
 * and its contents to the life of another.
 */
#include "run/trace_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

InFolder::InFolder(const char* folder)
    : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      entered_(back_ >= 0 && ::chdir(folder) == 0) {}

InFolder::~InFolder() {
    // Returns through the descriptor opened before the change, so the way back does not depend on
    // a path.
    if (entered_ && ::fchdir(back_) != 0) std::perror("working folder");
    if (back_ >= 0) ::close(back_);
}

int TemporaryFolder::make() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/dewlet.XXXXXX";
    made_ = ::mkdtemp(path_.data()) != nullptr;
    return made_;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (made_) std::filesystem::remove_all(path_, ignored);
}
