// The rate text: general floating-point conversion with five significant
// digits, rounded from the float's exact binary value (ties to even), trailing
// zeros dropped and the decimal point always kept ("60.", "62.5"). Built by
// hand so that no locale can turn the point into a comma. The point after a
// whole rate is deliberate: it is the rate text's format.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/frame_meter.h"

namespace {

constexpr int kSignificant = 5;

// An unsigned integer in base 10^9, least significant limb first: large
// enough for 2^24 x 5^149, the exact digits of the smallest float.
constexpr std::uint32_t kLimbBase = 1000000000u;
constexpr int kLimbs = 14;

struct BigDecimal {
  std::uint32_t limb[kLimbs] = {};
  int used = 1;
};

void MultiplySmall(BigDecimal& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < n.used; ++i) {
    const std::uint64_t v = static_cast<std::uint64_t>(n.limb[i]) * factor + carry;
    n.limb[i] = static_cast<std::uint32_t>(v % kLimbBase);
    carry = v / kLimbBase;
  }
  if (carry != 0 && n.used < kLimbs) n.limb[n.used++] = static_cast<std::uint32_t>(carry);
}

// Decimal digits of n, most significant first, without leading zeros.
int ToDigits(const BigDecimal& n, char* digits) {
  int count = 0;
  for (int i = n.used - 1; i >= 0; --i) {
    std::uint32_t v = n.limb[i];
    char group[9];
    for (int k = 8; k >= 0; --k) {
      group[k] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    for (int k = 0; k < 9; ++k)
      if (count > 0 || group[k] != '0') digits[count++] = group[k];
  }
  return count;
}

struct Writer {
  char* out;
  int size;
  int length = 0;
  void put(char c) {
    if (length < size - 1) out[length++] = c;
  }
  void put(const char* s) {
    while (*s) put(*s++);
  }
  void finish() { out[length < size ? length : size - 1] = '\0'; }
};

// The five significant digits of a positive finite value and the decimal
// exponent of the first one.
void RoundToSignificant(float value, char sig[kSignificant], int& exponent) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7FFFFF;
  int binaryExponent = -149;
  if (biased != 0) {
    mantissa |= 0x800000;
    binaryExponent = biased - 150;
  }

  // value = mantissa x 2^binaryExponent = digits x 10^-fractionDigits exactly.
  BigDecimal n;
  n.limb[0] = mantissa;
  int fractionDigits = 0;
  if (binaryExponent >= 0) {
    for (int i = 0; i < binaryExponent; ++i) MultiplySmall(n, 2);
  } else {
    for (int i = 0; i < -binaryExponent; ++i) MultiplySmall(n, 5);
    fractionDigits = -binaryExponent;
  }
  char digits[kLimbs * 9];
  const int count = ToDigits(n, digits);
  exponent = count - fractionDigits - 1;

  for (int i = 0; i < kSignificant; ++i) sig[i] = i < count ? digits[i] : '0';
  bool up = false;
  if (count > kSignificant) {
    const char next = digits[kSignificant];
    bool restNonZero = false;
    for (int i = kSignificant + 1; i < count; ++i) restNonZero |= digits[i] != '0';
    if (next > '5' || (next == '5' && restNonZero))
      up = true;
    else if (next == '5')
      up = (sig[kSignificant - 1] - '0') % 2 == 1;
  }
  if (up) {
    int i = kSignificant - 1;
    while (i >= 0 && sig[i] == '9') sig[i--] = '0';
    if (i >= 0) {
      ++sig[i];
    } else {
      sig[0] = '1';  // 99999.5 became 100000
      ++exponent;
    }
  }
}

}  // namespace

void FormatRate(float rate, char* out, int size) {
  if (!out || size <= 0) return;
  Writer w{out, size};
  if (std::signbit(rate)) w.put('-');
  const float magnitude = std::fabs(rate);
  if (std::isnan(rate)) {
    w.put("nan");
  } else if (std::isinf(rate)) {
    w.put("inf");
  } else if (magnitude == 0.0f) {
    w.put("0.");
  } else {
    char sig[kSignificant];
    int exponent = 0;
    RoundToSignificant(magnitude, sig, exponent);
    int last = kSignificant - 1;  // the last digit that is not a trailing zero
    if (exponent < -4 || exponent >= kSignificant) {
      while (last > 0 && sig[last] == '0') --last;
      w.put(sig[0]);
      w.put('.');
      for (int i = 1; i <= last; ++i) w.put(sig[i]);
      w.put('e');
      w.put(exponent < 0 ? '-' : '+');
      const int e = exponent < 0 ? -exponent : exponent;
      if (e >= 100) w.put(static_cast<char>('0' + e / 100));
      w.put(static_cast<char>('0' + e / 10 % 10));
      w.put(static_cast<char>('0' + e % 10));
    } else if (exponent >= 0) {
      while (last > exponent && sig[last] == '0') --last;
      for (int i = 0; i <= exponent; ++i) w.put(sig[i]);
      w.put('.');
      for (int i = exponent + 1; i <= last; ++i) w.put(sig[i]);
    } else {
      while (last > 0 && sig[last] == '0') --last;
      w.put("0.");
      for (int i = 0; i < -exponent - 1; ++i) w.put('0');
      for (int i = 0; i <= last; ++i) w.put(sig[i]);
    }
  }
  w.finish();
}
