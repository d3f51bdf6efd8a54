// Locked memory for secrets, from the crypto library's guarded allocator.
#include "core/secret_bytes.hh"

#include <sodium.h>

#include <cstring>

namespace jo {

SecretBytes& SecretBytes::operator=(SecretBytes&& o) noexcept {
  if (this != &o) {
    clear();
    p_ = o.p_;
    n_ = o.n_;
    o.p_ = nullptr;
    o.n_ = 0;
  }
  return *this;
}

bool SecretBytes::allocate(size_t n) {
  clear();
  if (sodium_init() < 0) return false;
  // The allocator locks the pages and wipes them when they are freed.
  auto* p = static_cast<unsigned char*>(sodium_malloc(n ? n : 1));
  if (!p) return false;
  std::memset(p, 0, n ? n : 1);
  p_ = p;
  n_ = n;
  return true;
}

bool SecretBytes::assign(std::string_view s) {
  if (!allocate(s.size())) return false;
  if (!s.empty()) std::memcpy(p_, s.data(), s.size());
  return true;
}

void SecretBytes::clear() {
  if (p_) sodium_free(p_);
  p_ = nullptr;
  n_ = 0;
}

void wipeBytes(void* p, size_t n) {
  if (p && n) sodium_memzero(p, n);
}

}  // namespace jo
