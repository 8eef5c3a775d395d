/*
 * Turns a type's mangled name into a readable one without its leading namespaces, and works on the
 * raw name where demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns a buffer from malloc, so it is released with free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Cut the namespace of the outermost name only; template arguments stay readable.
  std::size_t depth = 0, cut = 0;
  // For a::Box<b::Item>, cut lands after a:: and the second :: is passed over at depth 1, which
  // leaves Box<b::Item>.
  for (std::size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

}  // namespace engine
