// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for drovane-calc's arithmetic rows: each argument, or else each line of standard input, read by
// a small recursive-descent parser (numbers, + - * / ^, brackets, Sqrt) and computed in long double.
// Built twice: with C's stdio, and with NATIVE_CALC_IOSTREAM as a C++ program of the usual kind, reading
// and writing through the C++ streams, which brings the C++ library to its start as drovane-calc's does.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef NATIVE_CALC_IOSTREAM
#include <iomanip>
#include <iostream>
#include <string>
#endif

namespace {

// Shared cursor into the text being read. Each parse function moves it past what it used, so Show
// must set it before calling Sum.
const char* p;

long double Sum();

long double Primary() {
    while (*p == ' ') ++p;
    if (*p == '(') {
        ++p;
        const long double v = Sum();
        if (*p == ')') ++p;
        return v;
    }
    if (std::strncmp(p, "Sqrt(", 5) == 0) {
        p += 5;
        const long double v = Sum();
        if (*p == ')') ++p;
        return std::sqrt(v);
    }
    // The minus binds tighter than ^, because Power takes its base from here: -2^2 is read as
    // (-2)^2 and gives 4.
    if (*p == '-') {
        ++p;
        return -Primary();
    }
    char* end;
    // Where no number can be read, strtold returns 0 and sets end to p, so the cursor stays put.
    const long double v = std::strtold(p, &end);
    p = end;
    return v;
}

long double Power() {
    const long double base = Primary();
    while (*p == ' ') ++p;
    if (*p == '^') {
        ++p;
        // Recursing on the right side makes ^ group from the right: 2^3^2 is 2^9 = 512.
        return std::pow(base, Power());
    }
    return base;
}

long double Product() {
    long double v = Power();
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == '*') {
            ++p;
            v *= Power();
        } else if (*p == '/') {
            ++p;
            // Dividing the running value groups from the left: 8/4/2 is 1.
            v /= Power();
        } else {
            return v;
        }
    }
}

long double Sum() {
    long double v = Product();
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == '+') {
            ++p;
            v += Product();
        } else if (*p == '-') {
            ++p;
            v -= Product();
        } else {
            return v;
        }
    }
}

void Show(const char* text) {
    p = text;
#ifdef NATIVE_CALC_IOSTREAM
    std::cout << std::setprecision(15) << Sum() << '\n';
#else
    std::printf("%.15Lg\n", Sum());
#endif
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) Show(argv[i]);
        return 0;
    }
#ifdef NATIVE_CALC_IOSTREAM
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) Show(line.c_str());
    }
#else
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0]) Show(line);
    }
#endif
    return 0;
}
