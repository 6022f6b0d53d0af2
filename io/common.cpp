/*
 * Gives the program zeroed memory, printf-style text of any length, error messages and paths under
 * a start-up folder. Error texts and the out-of-memory notice pass through one hook, or go to
 * standard error while none is set. The formatters share one routine that measures before it
 * writes. Hook and folder are plain globals without locking, so set them before the code that
 * relies on them runs.
 */
#include "io/common.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/messages.h"

namespace {

MessageHook message_hook = nullptr;
std::string startup_dir;

void show_message(const char* text, const char* caption, bool stop_icon) {
    if (message_hook) {
        message_hook(text, caption, stop_icon);
    } else {
        std::fputs(text, stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace

void* alloc_or_exit(std::size_t size) {
    if (size == 0) return nullptr;
    void* block = std::calloc(1, size);
    if (!block) {
        show_message(msg::OUT_OF_MEMORY, msg::PRODUCT, false);
        std::exit(-1);
    }
    return block;
}

void release(void* block) {
    std::free(block);
}

MessageHook set_message_hook(MessageHook hook) {
    const MessageHook previous = message_hook;
    message_hook = hook;
    return previous;
}

void show_error(const char* text) {
    show_message(text, "", true);
}

namespace {

void vappend_text(std::string* out, const char* format, va_list args) {
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    // An empty result or a format failure (negative length) leaves *out as it was.
    if (length > 0) {
        const std::size_t start = out->size();
        // The extra character is room for the NUL vsnprintf writes, cut off again below: adding
        // "abc" to 5 characters grows the string to 9, then trims it to 8.
        out->resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out->data() + start, static_cast<std::size_t>(length) + 1, format, again);
        out->resize(start + static_cast<std::size_t>(length));
    }
    va_end(again);
}

} // namespace

std::string vformat_text(const char* format, va_list args) {
    std::string text;
    vappend_text(&text, format, args);
    return text;
}

std::string format_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat_text(format, args);
    va_end(args);
    return text;
}

void append_text(std::string* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vappend_text(out, format, args);
    va_end(args);
}

void show_errorf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat_text(format, args);
    va_end(args);
    show_error(text.c_str());
}

char* strip_newline(char* text) {
    if (text) {
        char* end = std::strchr(text, '\n');
        if (end) *end = '\0';
    }
    return text;
}

void set_startup_dir(const char* dir) {
    startup_dir = dir ? dir : "";
    // "/data" becomes "/data/", but an empty folder stays empty, since a lone "/" would turn
    // relative names into paths at the root.
    if (!startup_dir.empty() && startup_dir.back() != '/') startup_dir += '/';
}

std::string startup_path(const char* file_name) {
    return startup_dir + file_name;
}
