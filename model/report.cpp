#include "model/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/messages.h"

namespace wbm {

namespace {

constexpr int FIELD = 8;       // width of a layer-line field, characters
constexpr int GRID_FIELD = 6;  // least width of a depth in a grid line
constexpr int INDEX_FIELD = 3; // width of l in a grid line

// Room left in the report, keeping one character for the terminating null.
int room(const Report& report) {
    return static_cast<int>(sizeof report.text) - 1 - report.length;
}

void add(Report& report, const char* text, int n) {
    if (n > room(report)) n = room(report);
    std::memcpy(report.text + report.length, text, static_cast<size_t>(n));
    report.length += n;
    report.text[report.length] = '\0';
}

void end_line(Report& report) {
    add(report, "\r\n", 2);
}

void add_line(Report& report, const char* text) {
    add(report, text, static_cast<int>(std::strlen(text)));
    end_line(report);
}

// Appends text right-aligned in width characters. A longer text is written
// whole, or as eight asterisks when the field is bounded (a layer line).
void add_padded(Report& report, const char* text, int n, int width, bool bounded) {
    if (bounded && n > width) {
        add(report, "********", FIELD);
        return;
    }
    static const char blanks[] = "                ";
    if (n < width) add(report, blanks, width - n);
    add(report, text, n);
}

void add_number(Report& report, float value, int width, bool bounded) {
    char text[64];
    add_padded(report, text, format_fixed2(value, text), width, bounded);
}

} // namespace

int format_fixed2(float v, char* out) {
    // v has 24 significant bits and 100 needs 5, so v x 100 is exact in
    // double; rounding that to an integer in the current rounding mode (llrint,
    // one instruction) rounds as printf does on the exact binary value.
    const double scaled = static_cast<double>(v) * 100.0;
    if (!(std::fabs(scaled) < 1e15)) { // huge, infinite or not a number
        return std::snprintf(out, 64, "%.2f", static_cast<double>(v));
    }
    auto h = static_cast<unsigned long long>(std::llabs(std::llrint(scaled)));
    char reversed[24];
    int n = 0;
    for (int k = 0; k < 2; ++k, h /= 10) reversed[n++] = char('0' + h % 10);
    reversed[n++] = '.';
    do {
        reversed[n++] = char('0' + h % 10);
        h /= 10;
    } while (h != 0);
    int length = 0;
    if (std::signbit(v)) out[length++] = '-'; // as printf, also for -0.00
    while (n > 0) out[length++] = reversed[--n];
    out[length] = '\0';
    return length;
}

void report_begin(Report& report) {
    report.length = 0;
    report.text[0] = '\0';
    add_line(report, msg::LAYER_HEADING);
}

void report_linef(Report& report, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) n = 0;
    if (n >= static_cast<int>(sizeof line)) n = sizeof line - 1;
    add(report, line, n);
    end_line(report);
}

void report_grid(Report& report, int32_t NLAYR, const float* SLB, const ModelState& s) {
    add_line(report, msg::GRID_HEADING);
    const int last = s.NL > NLAYR ? s.NL : NLAYR;
    for (int l = 0; l <= last; ++l) {
        char index[16];
        const int digits =
            static_cast<int>(std::to_chars(index, index + sizeof index, l).ptr - index);
        add_padded(report, index, digits, INDEX_FIELD, false);
        // Past the caller's last layer the old profile has ended: its bottom
        // stands in, so every line reads l, old, new. The model's grid always
        // reaches the larger index (NLAYR <= MAXL, as the entry refuses more).
        add(report, " ", 1);
        add_number(report, SLB[l <= NLAYR ? l : NLAYR], GRID_FIELD, false);
        add(report, " ", 1);
        add_number(report, s.DEPTH[l], GRID_FIELD, false);
        end_line(report);
    }
}

void report_layers(Report& report, const ModelState& s) {
    for (int L = 1; L <= s.NL; ++L) {
        const float values[] = {s.DLAYR[L], s.DEPTH[L],  s.LL[L],      s.DUL[L],   s.SAT[L],
                                s.SW[L],    s.RWUCON[L], s.KSMACRO[L], s.KSMTRX[L]};
        for (float v : values) add_number(report, v, FIELD, true);
        end_line(report);
    }
}

void report_append(const Report& report) {
    // Opened without blocking and kept only when it is a regular file: a FIFO
    // or a device under the name would hold or swallow the report.
    const int fd = ::open(REPORT_FILE,
                          O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    const char* reason = nullptr;
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || ::fcntl(fd, F_SETFL, O_APPEND) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reason = msg::REPORT_NOT_REGULAR;
    // One write of the whole text at the end of the file; the CR LF line ends
    // are in the text already.
    const char* text = report.text;
    auto left = static_cast<size_t>(report.length);
    while (!reason && left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing would never end.
            reason = std::strerror(n == 0 ? EIO : errno);
        } else {
            text += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (fd >= 0 && ::close(fd) != 0 && !reason) reason = std::strerror(errno);
    // Said once: every later run would fail the same way.
    static bool told = false;
    if (reason && !told) {
        told = true;
        std::fprintf(stderr, msg::REPORT_FAILED, reason);
        std::fputc('\n', stderr);
    }
}

} // namespace wbm
