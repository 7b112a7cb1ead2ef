#pragma once
// Scans for the end of a run of "plain" bytes, sixteen bytes at a time where the CPU has SSE2
// (every x86-64, and 32-bit builds made for it) and eight at a time otherwise. The large texts of
// a listing (UBL XML, names, addresses) are long runs of plain bytes, so these loops carry most of
// the work of reading, writing and converting them. Loads stay inside [p, end).
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx::text::runs {

// Which bytes end a run.
enum class Stop {
  NonAscii,             // a byte of 0x80 or more
  JsonEscape,           // a byte that a JSON string must escape: below 0x20, '"' or '\\'
  JsonEscapeOrNonAscii, // either: what ends a run that is written to UTF-16 unchanged
  ControlOrBackslash,   // a byte below 0x20 or '\\': where a JSON text may need a look before it
                        // is read (its escapes, and raw control bytes)
};

namespace detail {

template <Stop S> bool AnyStop64(std::uint64_t block) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  if constexpr (S == Stop::NonAscii) {
    return (block & kHighBits) != 0;
  } else if constexpr (S == Stop::JsonEscapeOrNonAscii) {
    return AnyStop64<Stop::NonAscii>(block) || AnyStop64<Stop::JsonEscape>(block);
  } else {
    const auto anyBelow = [](std::uint64_t bytes, std::uint8_t bound) {
      return (bytes - kOnes * bound) & ~bytes & kHighBits;
    };
    const std::uint64_t controlOrBackslash =
        anyBelow(block, 0x20) | anyBelow(block ^ (kOnes * '\\'), 1);
    if constexpr (S == Stop::ControlOrBackslash)
      return controlOrBackslash != 0;
    else
      return (controlOrBackslash | anyBelow(block ^ (kOnes * '"'), 1)) != 0;
  }
}

template <Stop S> bool IsStop(unsigned char byte) noexcept {
  if constexpr (S == Stop::NonAscii)
    return byte >= 0x80;
  else if constexpr (S == Stop::JsonEscape)
    return byte < 0x20 || byte == '"' || byte == '\\';
  else if constexpr (S == Stop::ControlOrBackslash)
    return byte < 0x20 || byte == '\\';
  else
    return byte >= 0x80 || IsStop<Stop::JsonEscape>(byte);
}

#if defined(__SSE2__)
// 0xFF for each control byte (below 0x20) of the sixteen, 0 for the others.
inline __m128i ControlBytes(__m128i block) noexcept {
  // byte <= 0x1F exactly when max(byte, 0x1F) == 0x1F (unsigned).
  return _mm_cmpeq_epi8(_mm_max_epu8(block, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
}

// 0xFF for each '"' or '\\' of the sixteen, 0 for the others.
inline __m128i QuoteBytes(__m128i block) noexcept {
  return _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')),
                      _mm_cmpeq_epi8(block, _mm_set1_epi8('\\')));
}

// A mask with one bit per stopping byte of the sixteen.
template <Stop S> int StopMask16(__m128i block) noexcept {
  if constexpr (S == Stop::NonAscii) {
    return _mm_movemask_epi8(block);
  } else if constexpr (S == Stop::JsonEscapeOrNonAscii) {
    return StopMask16<Stop::NonAscii>(block) | StopMask16<Stop::JsonEscape>(block);
  } else if constexpr (S == Stop::ControlOrBackslash) {
    return _mm_movemask_epi8(
        _mm_or_si128(ControlBytes(block), _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))));
  } else {
    return _mm_movemask_epi8(_mm_or_si128(ControlBytes(block), QuoteBytes(block)));
  }
}
#endif

} // namespace detail

// The first stopping byte at or after p, or end.
template <Stop S> const char* RunEnd(const char* p, const char* end) noexcept {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (const int mask = detail::StopMask16<S>(block); mask != 0)
      return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (std::uint64_t block; end - p >= 8; p += 8) {
    std::memcpy(&block, p, sizeof block);
    if (detail::AnyStop64<S>(block))
      break;
  }
  while (p != end && !detail::IsStop<S>(static_cast<unsigned char>(*p)))
    ++p;
  return p;
}

// Calls stop(at) for every stopping byte in [p, end), in order. Where stops are frequent (the
// quotes of XML inside a JSON string), this costs a few instructions per stop instead of a new
// scan from each one.
template <Stop S, class OnStop> void ForEachStop(const char* p, const char* end, OnStop&& stop) {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    for (auto mask = static_cast<unsigned>(detail::StopMask16<S>(block)); mask != 0;
         mask &= mask - 1)
      stop(p + __builtin_ctz(mask));
  }
#endif
  for (p = RunEnd<S>(p, end); p != end; p = RunEnd<S>(p + 1, end))
    stop(p);
}

// Skips the whole sixteen-byte blocks at p that hold ASCII only and no control byte, so that
// their only bytes a JSON string escapes are '"' and '\\'; adds the number of those to
// `escapes` and returns where it stopped. It lets a count of a string's written length pass XML
// full of quotes a block at a time. Without SSE2 it skips nothing.
inline const char* SkipQuotedAscii(const char* p, const char* end, std::size_t& escapes) noexcept {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // A non-ASCII byte has its top bit set, and so has a control byte's 0xFF.
    if (_mm_movemask_epi8(_mm_or_si128(block, detail::ControlBytes(block))) != 0)
      break;
    escapes += static_cast<std::size_t>(
        __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(detail::QuoteBytes(block)))));
  }
#else
  (void)end;
  (void)escapes;
#endif
  return p;
}

// Whether [p, end) holds an odd number of '"' bytes. Bytes up to bufferEnd (at or after end)
// may be read, so that the last few bytes need no loop of their own.
inline bool OddQuoteCount(const char* p, const char* end, const char* bufferEnd) noexcept {
  unsigned odd = 0; // bit i: an odd number of quotes at offset i of the blocks so far
#if defined(__SSE2__)
  const auto quoteMask = [](const char* at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('"'))));
  };
  for (; end - p >= 16; p += 16)
    odd ^= quoteMask(p);
  if (p != end && bufferEnd - p >= 16) {
    odd ^= quoteMask(p) & ((1u << (end - p)) - 1);
    p = end;
  }
#else
  (void)bufferEnd;
#endif
  for (; p != end; ++p)
    odd ^= *p == '"';
  return __builtin_parity(odd) != 0;
}

// Copies the run at the start of [p, end) that no byte of S ends (which must be ASCII) into out,
// one UTF-16 unit per byte; returns the end of the run and advances out past what it wrote.
template <Stop S = Stop::NonAscii>
const char* WidenRun(const char* p, const char* end, char16_t*& out) noexcept {
  static_assert(S == Stop::NonAscii || S == Stop::JsonEscapeOrNonAscii,
                "a run to widen must end at every non-ASCII byte");
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16, out += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (detail::StopMask16<S>(block) != 0)
      break;
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
  }
#endif
  for (std::uint64_t block; end - p >= 8; p += 8, out += 8) {
    std::memcpy(&block, p, sizeof block);
    if (detail::AnyStop64<S>(block))
      break;
    for (int i = 0; i < 8; ++i)
      out[i] = static_cast<unsigned char>(p[i]);
  }
  while (p != end && !detail::IsStop<S>(static_cast<unsigned char>(*p)))
    *out++ = static_cast<unsigned char>(*p++);
  return p;
}

} // namespace vx::text::runs
