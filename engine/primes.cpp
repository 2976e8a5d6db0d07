#include "primes.h"

// Placeholder until the prime table lands.
namespace drovane {
void Cprime::LoadTable(const std::string&) {}
void Cprime::UnloadTable() {
    loaded_ = false;
    list_.clear();
    values_.clear();
}
int32_t Cprime::NthPrime(int32_t) const { return 0; }
bool Cprime::TestPrime(int32_t) const { return false; }
} // namespace drovane
