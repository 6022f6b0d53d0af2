// Numbers read and write with "." whatever the user's locale, once the
// application has started (the toolkit sets every category from the user's).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win.h"

namespace {

TEST(PlatformLocale, NumbersUseAPointUnderAGermanUser) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh makes it)";
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);

    static int argc = 1;
    static char name[] = "platform_locale";
    static char* argv[] = {name, nullptr};
    ASSERT_NE(InitApplication(&argc, argv, nullptr), nullptr);

    // The user's locale is in force for the rest (the toolkit set it)...
    EXPECT_NE(std::strstr(std::setlocale(LC_CTYPE, nullptr), "de_DE"), nullptr);
    // ...but not for numbers.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%4.2f", 2.5);
    EXPECT_STREQ(text, "2.50");
    float value = 0;
    EXPECT_EQ(std::sscanf("0.75", "%f", &value), 1);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

} // namespace
