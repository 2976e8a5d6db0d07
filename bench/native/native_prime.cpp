// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the first look-up in the prime table: the file read into numbers, then one binary search.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Loads the whole file, collects each run of digits as an int and prints 1 if the wanted value is
// among them, otherwise 0. Any other byte merely separates numbers, so line endings and blanks
// need no special handling.
int main(int argc, char** argv) {
    const char* file = argc > 1 ? argv[1] : "prime.txt";
    const long v = argc > 2 ? std::atol(argv[2]) : 97;
    std::FILE* f = std::fopen(file, "rb");
    if (!f) return 1;
    std::vector<char> bytes;
    char block[65536];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, f)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(f);
    std::vector<int> primes;
    long value = 0;
    bool inNumber = false;
    for (const char c : bytes) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            inNumber = true;
        } else if (inNumber) {
            primes.push_back(static_cast<int>(value));
            value = 0;
            inNumber = false;
        }
    }
    // A file that ends on a digit has no separator to store its last number.
    if (inNumber) primes.push_back(static_cast<int>(value));
    // binary_search relies on the file listing its numbers in ascending order.
    std::printf("%d\n", std::binary_search(primes.begin(), primes.end(), static_cast<int>(v)) ? 1 : 0);
    return 0;
}
