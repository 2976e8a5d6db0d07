// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every prime below a limit, one per line (CR LF), ascending: the program's "prime.txt".
// Usage: gen_primes LIMIT OUTPUT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_primes LIMIT OUTPUT\n");
        return 2;
    }
    const long limit = std::strtol(argv[1], nullptr, 10);
    if (limit < 2) {
        std::fprintf(stderr, "gen_primes: LIMIT must be at least 2\n");
        return 2;
    }
    std::vector<bool> composite(static_cast<std::size_t>(limit), false);
    std::string text;
    for (long i = 2; i < limit; ++i) {
        if (composite[static_cast<std::size_t>(i)]) continue;
        text += std::to_string(i);
        text += "\r\n";
        for (long j = i * i; j < limit; j += i) composite[static_cast<std::size_t>(j)] = true;
    }
    // Written beside the target and renamed, so an interrupted build never leaves half a table.
    const std::string output = argv[2];
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "gen_primes: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "gen_primes: cannot rename to %s\n", output.c_str());
        return 1;
    }
    return 0;
}
