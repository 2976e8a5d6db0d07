#include "engine/numtools/factorial.h"

#include <gmp.h>

#include "engine/core/stop.h"

namespace drovane {

namespace {

class BigInteger {
public:
    BigInteger() { mpz_init(value_); }
    ~BigInteger() { mpz_clear(value_); }
    BigInteger(const BigInteger&) = delete;
    BigInteger& operator=(const BigInteger&) = delete;
    mpz_ptr get() { return value_; }

private:
    mpz_t value_;
};

constexpr uint32_t kLeafSize = 32;

// The product lo·(lo+1)·…·hi, split in halves so the large multiplications meet operands of equal size
// (GMP is fast exactly there); a stop request is honoured between the pieces.
void RangeProduct(mpz_ptr result, uint32_t lo, uint32_t hi) {
    if (hi - lo < kLeafSize) {
        mpz_set_ui(result, lo);
        for (uint32_t i = lo + 1; i <= hi; ++i) mpz_mul_ui(result, result, i);
        return;
    }
    CheckStop();
    const uint32_t middle = lo + (hi - lo) / 2;
    BigInteger upper;
    RangeProduct(result, lo, middle);
    RangeProduct(upper.get(), middle + 1, hi);
    mpz_mul(result, result, upper.get());
}

} // namespace

std::string ExactFactorial(int32_t n) {
    if (n <= 1) return "1";
    BigInteger product;
    RangeProduct(product.get(), 1, static_cast<uint32_t>(n));
    CheckStop();
    std::string digits(mpz_sizeinbase(product.get(), 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, product.get());
    digits.resize(digits.find('\0'));
    return digits;
}

std::string FactorialLine(int32_t n) {
    return std::to_string(n) + "!=" + ExactFactorial(n);
}

} // namespace drovane
