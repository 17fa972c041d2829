#pragma once
// The reporting name of the enclosing function, "Method@Class" for members and
// "Function" for free functions, as every reporting call passes it:
//
//     DebugError(ENG_FUNC, "Could not open <%s>", name);
//
// The text is built once per call site and lives for the whole process.

const char *EngMakeFunctionName(const char *pretty_function);

#define ENG_FUNC                                                                                             \
    ([](const char *pretty) {                                                                                \
        static const char *const name = EngMakeFunctionName(pretty);                                         \
        return name;                                                                                         \
    }(__PRETTY_FUNCTION__))
