#include "ui/text/culture_case.h"

#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <cstring>

namespace {

// The casing locale, chosen once per process and never freed. Null when no
// UTF-8 locale exists at all; casing then covers ASCII only.
locale_t casingLocale() {
  static const locale_t loc = [] {
    if (locale_t env = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
      const char* codeset = nl_langinfo_l(CODESET, env);
      if (codeset && std::strcmp(codeset, "UTF-8") == 0) return env;
      freelocale(env);
    }
    return newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  }();
  return loc;
}

// Decodes one code point at `i`; its byte length in `len`, or -1 (and len 1)
// for a byte that does not start a valid sequence.
long decode(std::string_view s, size_t i, size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  len = 1;
  if (b0 < 0x80) return b0;
  size_t n;
  long cp;
  if ((b0 & 0xE0) == 0xC0) n = 2, cp = b0 & 0x1F;
  else if ((b0 & 0xF0) == 0xE0) n = 3, cp = b0 & 0x0F;
  else if ((b0 & 0xF8) == 0xF0) n = 4, cp = b0 & 0x07;
  else return -1;
  if (i + n > s.size()) return -1;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;  // overlong or not a character
  len = n;
  return cp;
}

void encode(long cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

long mapUpper(long cp) {
  if (locale_t loc = casingLocale()) return static_cast<long>(towupper_l(static_cast<wint_t>(cp), loc));
  return cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp;
}

long mapLower(long cp) {
  if (locale_t loc = casingLocale()) return static_cast<long>(towlower_l(static_cast<wint_t>(cp), loc));
  return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
}

// Maps the first `count` code points of `s` (all of them by default); the
// rest, and every byte that is not valid UTF-8, are copied unchanged.
std::string mapText(std::string_view s, long (*map)(long), size_t count = std::string_view::npos) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  for (size_t mapped = 0; i < s.size() && mapped < count; ++mapped) {
    size_t len;
    const long cp = decode(s, i, len);
    if (cp < 0) out += s[i];
    else encode(map(cp), out);
    i += len;
  }
  out.append(s.substr(i));
  return out;
}

}  // namespace

std::string cultureUpper(std::string_view text) { return mapText(text, mapUpper); }
std::string cultureLower(std::string_view text) { return mapText(text, mapLower); }
std::string cultureUpperFirst(std::string_view text) { return mapText(text, mapUpper, 1); }
