// SPDX-License-Identifier: GPL-3.0-or-later
// Only in a fully static drovane-calc, linked with --wrap for each of these names. The line editor asks
// for user entries (for "~" in file names and its history file); glibc answers through NSS, which a
// static program can only reach by loading the shared libraries at run time. These read /etc/passwd
// directly instead, so the program needs no shared library at all.
#include <cerrno>
#include <cstdio>
#include <pwd.h>
#include <string_view>

namespace {

std::FILE* g_entries = nullptr; // getpwent's position

template <typename Match> int FindEntry(Match match, passwd* entry, char* buffer, std::size_t size, passwd** result) {
    *result = nullptr;
    std::FILE* file = std::fopen("/etc/passwd", "re");
    if (!file) return errno;
    int error = 0;
    passwd* found = nullptr;
    while ((error = fgetpwent_r(file, entry, buffer, size, &found)) == 0)
        if (match(*found)) {
            *result = found;
            break;
        }
    std::fclose(file);
    return error == ENOENT ? 0 : error;
}

template <typename Match> passwd* FindStatic(Match match) {
    static passwd entry;
    static char buffer[4096];
    passwd* result = nullptr;
    FindEntry(match, &entry, buffer, sizeof buffer, &result);
    return result;
}

} // namespace

extern "C" {

int __wrap_getpwnam_r(const char* name, passwd* entry, char* buffer, std::size_t size, passwd** result) {
    return FindEntry([name](const passwd& p) { return std::string_view(p.pw_name) == name; }, entry, buffer, size,
                     result);
}

int __wrap_getpwuid_r(uid_t uid, passwd* entry, char* buffer, std::size_t size, passwd** result) {
    return FindEntry([uid](const passwd& p) { return p.pw_uid == uid; }, entry, buffer, size, result);
}

passwd* __wrap_getpwuid(uid_t uid) {
    return FindStatic([uid](const passwd& p) { return p.pw_uid == uid; });
}

passwd* __wrap_getpwnam(const char* name) {
    return FindStatic([name](const passwd& p) { return std::string_view(p.pw_name) == name; });
}

void __wrap_setpwent() {
    if (g_entries)
        std::rewind(g_entries);
    else
        g_entries = std::fopen("/etc/passwd", "re");
}

passwd* __wrap_getpwent() {
    if (!g_entries) __wrap_setpwent();
    return g_entries ? fgetpwent(g_entries) : nullptr;
}

void __wrap_endpwent() {
    if (g_entries) std::fclose(g_entries);
    g_entries = nullptr;
}

} // extern "C"
