/*
 * Generates, from a list of field names, the function templates that hand a record's fields to a
 * visitor one after another. A declaration macro emits a mutable and a const overload with the
 * same body, and that body loops over the names through recursive preprocessor macros. The
 * visitor's type stays open, so different visitors can share one field list. An empty list is
 * allowed.
 */
#pragma once
// The field declaration macros of the JSON records (see engine/services/Json.h for the fields'
// types and the text's form). A record only names its fields here: the visits they expand to are
// templates, compiled where engine/services/Json.h writes or reads the record.

#define ENGINE_JSON_PARENS ()
// Forces repeated rescans, since a pass unrolls one more field. Four levels of four nested calls
// reach ENGINE_JSON_EXPAND1 4 x 4 x 4 x 4 = 256 times; a list too long for that leaves an
// unexpanded step behind, which does not compile.
#define ENGINE_JSON_EXPAND(...) ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4(...) ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
// A step needs a first argument, so __VA_OPT__ drops the whole loop when there are no fields.
#define ENGINE_JSON_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
// Handles one field and defers the rest: ENGINE_JSON_FOR_EACH_AGAIN is not yet followed by a
// literal parenthesis, so it waits for the next rescan.
#define ENGINE_JSON_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
// Gives the step's name back on a later rescan. Named directly inside its own expansion, the step
// would stay unexpanded for good.
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_STEP
// #field makes the member's name the key, so renaming a member changes what the visitor receives.
#define ENGINE_JSON_VISIT_FIELD(field) engineJsonVisitor_(#field, engineJsonSelf_.field);

// BaseCall is empty or brings its own semicolon, and stands first so that base fields precede the
// record's own. The void casts count as uses of the parameters when the list is empty.
#define ENGINE_JSON_FIELDS_BODY(BaseCall, ...)                 \
  {                                                            \
    (void)engineJsonVisitor_;                                  \
    (void)engineJsonSelf_;                                     \
    BaseCall                                                   \
    ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__) \
  }

// Inside a record: its fields in declaration order.
#define JSON_FIELDS(Type, ...)                                                                            \
  template <class EngineJsonVisitor_>                                                                     \
  friend void EngineJsonFields(EngineJsonVisitor_& engineJsonVisitor_, Type& engineJsonSelf_)             \
      ENGINE_JSON_FIELDS_BODY(, __VA_ARGS__)                                                              \
  template <class EngineJsonVisitor_>                                                                     \
  friend void EngineJsonFields(EngineJsonVisitor_& engineJsonVisitor_, const Type& engineJsonSelf_)       \
      ENGINE_JSON_FIELDS_BODY(, __VA_ARGS__)

// Inside a record that extends Base (which declares its own fields): Base's fields, then these.
#define JSON_FIELDS_DERIVED(Type, Base, ...)                                                              \
  template <class EngineJsonVisitor_>                                                                     \
  friend void EngineJsonFields(EngineJsonVisitor_& engineJsonVisitor_, Type& engineJsonSelf_)             \
      ENGINE_JSON_FIELDS_BODY(EngineJsonFields(engineJsonVisitor_, static_cast<Base&>(engineJsonSelf_));, \
                              __VA_ARGS__)                                                                \
  template <class EngineJsonVisitor_>                                                                     \
  friend void EngineJsonFields(EngineJsonVisitor_& engineJsonVisitor_, const Type& engineJsonSelf_)       \
      ENGINE_JSON_FIELDS_BODY(                                                                            \
          EngineJsonFields(engineJsonVisitor_, static_cast<const Base&>(engineJsonSelf_));, __VA_ARGS__)

// Beside a record, in the record's namespace (public fields only).
#define JSON_FIELDS_EXTERNAL(Type, ...)                                                                   \
  template <class EngineJsonVisitor_>                                                                     \
  void EngineJsonFields(EngineJsonVisitor_& engineJsonVisitor_, Type& engineJsonSelf_)                    \
      ENGINE_JSON_FIELDS_BODY(, __VA_ARGS__)                                                              \
  template <class EngineJsonVisitor_>                                                                     \
  void EngineJsonFields(EngineJsonVisitor_& engineJsonVisitor_, const Type& engineJsonSelf_)              \
      ENGINE_JSON_FIELDS_BODY(, __VA_ARGS__)
