/*
 * Reads typed values out of JSON objects, loads a document from a file and writes one back as
 * compact text. The readers share one pattern: check the arguments, fetch the member through
 * helpers that throw, and turn an exception into a debug message and a false return. Writing
 * recurses through the document, appending to one string that is then copied into a block for the
 * caller. No state is kept between calls.
 */
#include "engine/core/EngJson.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace
{
// The member's value; throws the library's exception when it is missing or the object is
// not an object.
const EngJsonObject &GetMember(const EngJsonObject &object, const char *name)
{
    return object.at(name);
}

// The member's elements; throws the library's cast error when it is not an array.
const EngJsonObject::array_t &GetArray(const EngJsonObject &object, const char *name)
{
    return GetMember(object, name).get_ref<const EngJsonObject::array_t &>();
}

double GetNumber(const EngJsonObject &value)
{
    // The library would also turn a boolean into a number; the document model does not.
    if (!value.is_number())
        throw std::runtime_error(std::string("type must be number, but is ") + value.type_name());
    return value.get<double>();
}

// Cuts the fraction and keeps the low 8 bits: 3.9 gives 3 and 300 gives 44.
char GetChar(const EngJsonObject &value)
{
    double number = GetNumber(value);
    // Converting a double outside the range of int is undefined in C++, so it is refused first.
    // The limits lie one beyond the range because the fraction is cut: 2147483647.9 still passes.
    // Written as a negation, the test also refuses NaN.
    if (!(number > (double)INT_MIN - 1.0 && number < (double)INT_MAX + 1.0))
        throw std::runtime_error("number out of range");
    return (char)(int)number;
}

// The caller hands in its own ENG_FUNC, so the message names that function and not this helper.
bool CheckArguments(const char *name, const void *out, const char *function)
{
    if (!name || !name[0] || !out)
    {
        DebugErrorCode(function, 'BAPA');
        return false;
    }
    return true;
}
} // namespace

// A member whose value is null counts as existing. complain governs only the message about a
// failed lookup; an empty name is reported regardless.
char EngJsonDoesElementExistInObject(const EngJsonObject &object, const char *name, char complain)
{
    if (!name || !name[0])
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    try
    {
        GetMember(object, name);
        return true;
    }
    catch (const std::exception &e)
    {
        if (complain)
            DebugError(ENG_FUNC, "Exception <%s> for element <%s>", e.what(), name);
        return false;
    }
}

// Fills the fields in array order, and a shorter array succeeds: [10, 20] sets x and y and leaves
// width and height as they were.
char EngJsonGetDimensionFromObject(const EngJsonObject &object, const char *name, _Dimension *out)
{
    if (!CheckArguments(name, out, ENG_FUNC))
        return false;
    try
    {
        const EngJsonObject::array_t &elements = GetArray(object, name);
        float *fields[4] = {&out->x, &out->y, &out->width, &out->height};
        for (size_t i = 0; i < elements.size(); i++)
        {
            // Reached after four fields are written, so a false return does not mean *out is
            // unchanged.
            if (i >= 4)
            {
                DebugError(ENG_FUNC, "Error during parse.");
                return false;
            }
            *fields[i] = (float)GetNumber(elements[i]);
        }
        return true;
    }
    catch (const std::exception &e)
    {
        DebugError(ENG_FUNC, "json::Exception <%s>", e.what());
        return false;
    }
}

char EngJsonGetVector2dFromObject(const EngJsonObject &object, const char *name, _Vector2d *out)
{
    if (!CheckArguments(name, out, ENG_FUNC))
        return false;
    try
    {
        const EngJsonObject::array_t &elements = GetArray(object, name);
        float *fields[2] = {&out->x, &out->y};
        for (size_t i = 0; i < elements.size(); i++)
        {
            if (i >= 2)
            {
                DebugError(ENG_FUNC, "Error during parse.");
                return false;
            }
            *fields[i] = (float)GetNumber(elements[i]);
        }
        return true;
    }
    catch (const std::exception &e)
    {
        DebugError(ENG_FUNC, "json::Exception <%s>", e.what());
        return false;
    }
}

// *out changes only on success, as a failed lookup or conversion throws before the assignment.
char EngJsonGetCharFromObject(const EngJsonObject &object, const char *name, char *out)
{
    if (!CheckArguments(name, out, ENG_FUNC))
        return false;
    try
    {
        *out = GetChar(GetMember(object, name));
        return true;
    }
    catch (const std::exception &e)
    {
        DebugError(ENG_FUNC, "json::Exception <%s>", e.what());
        return false;
    }
}

// Any output may be null; its element is then skipped without a look at its type. Outputs past the
// end of a short array keep their values.
char EngJsonReadNumbersFromObject(const EngJsonObject &object, const char *name, char *a, char *b, char *c,
                                  char *d, char *e)
{
    // A non-null dummy fills the output argument, since only the name needs checking here.
    if (!CheckArguments(name, "", ENG_FUNC))
        return false;
    try
    {
        const EngJsonObject::array_t &elements = GetArray(object, name);
        char *outputs[5] = {a, b, c, d, e};
        for (size_t i = 0; i < elements.size(); i++)
        {
            if (i >= 5)
            {
                DebugError(ENG_FUNC, "Error during parse.");
                return false;
            }
            if (outputs[i])
                *outputs[i] = GetChar(elements[i]);
        }
        return true;
    }
    catch (const std::exception &ex)
    {
        DebugError(ENG_FUNC, "json::Exception <%s>", ex.what());
        return false;
    }
}

// Same rules as the overload above, but with at most four elements and fractions kept: [0.5, 2]
// sets *a to 0.5 and *b to 2.
char EngJsonReadNumbersFromObject(const EngJsonObject &object, const char *name, float *a, float *b, float *c,
                                  float *d)
{
    if (!CheckArguments(name, "", ENG_FUNC))
        return false;
    try
    {
        const EngJsonObject::array_t &elements = GetArray(object, name);
        float *outputs[4] = {a, b, c, d};
        for (size_t i = 0; i < elements.size(); i++)
        {
            if (i >= 4)
            {
                DebugError(ENG_FUNC, "Error during parse.");
                return false;
            }
            if (outputs[i])
                *outputs[i] = (float)GetNumber(elements[i]);
        }
        return true;
    }
    catch (const std::exception &ex)
    {
        DebugError(ENG_FUNC, "json::Exception <%s>", ex.what());
        return false;
    }
}

// object is replaced only after the whole file has parsed, so a failure leaves the caller's
// document as it was.
char EngJsonReadObjectFromFile(EngJsonObject &object, const char *path)
{
    if (!path || !path[0])
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (!EngFileExists(path, false))
    {
        DebugError(ENG_FUNC, "File does not exist <%s>", path);
        return false;
    }
    EngFile file;
    if (!file.OpenForReading(path, false, true))
        return false;
    std::string text(file.GetSize(), '\0');
    // An empty file skips the read and fails in the parser, which accepts no empty text.
    if (!text.empty() && !file.Read(text.data(), (unsigned)text.size(), true))
        return false;
    file.Close();
    try
    {
        EngJsonObject parsed = EngJsonObject::parse(text);
        // [1] is valid JSON too, but the readers above look members up by name and need an object.
        if (!parsed.is_object())
            throw std::runtime_error(std::string("document is ") + parsed.type_name() + ", not an object");
        object = std::move(parsed);
        return true;
    }
    catch (const std::exception &e)
    {
        DebugError(ENG_FUNC, "json::Exception <%s> in <%s>", e.what(), path);
        return false;
    }
}

void EngJsonWriteNumber(std::string &out, double value)
{
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value))
    {
        out += "null";
        return;
    }
    char g[64];
    snprintf(g, sizeof(g), "%g", value);
    std::ostringstream stream;
    // snprintf may write a decimal comma under the program's locale, but only the length of g and
    // its exponent matter; the stream is fixed to the point that JSON requires.
    stream.imbue(std::locale::classic());
    stream.precision(strchr(g, 'e') ? 20 : (std::streamsize)strlen(g));
    stream << value;
    out += stream.str();
}

namespace
{
// Quotes and escapes a text. Bytes from 128 are the program's 8-bit texts and go out as
// they are.
void WriteString(std::string &out, const std::string &text)
{
    out += '"';
    // unsigned matters: as a signed char, a byte from 128 would be negative and fall into the
    // control character case below.
    for (unsigned char c : text)
    {
        switch (c)
        {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20)
                {
                    char escape[8];
                    snprintf(escape, sizeof(escape), "\\u%04x", c);
                    out += escape;
                }
                else
                    out += (char)c;
        }
    }
    out += '"';
}

// Appends value to out and calls itself for each member and element, without blanks between them,
// as in {"a":[1,true]}. After an exception out holds a partial text, which
// EngJsonWriteObjectToString discards.
void WriteValue(std::string &out, const EngJsonObject &value)
{
    switch (value.type())
    {
        case nlohmann::json::value_t::object:
        {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it)
            {
                if (!first)
                    out += ',';
                first = false;
                WriteString(out, it.key());
                out += ':';
                WriteValue(out, it.value());
            }
            out += '}';
            break;
        }
        case nlohmann::json::value_t::array:
        {
            out += '[';
            bool first = true;
            for (const EngJsonObject &element : value)
            {
                if (!first)
                    out += ',';
                first = false;
                WriteValue(out, element);
            }
            out += ']';
            break;
        }
        case nlohmann::json::value_t::string:
            WriteString(out, value.get_ref<const std::string &>());
            break;
        case nlohmann::json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        // Integers are kept apart from floats so that they are written exactly; a double would
        // round some above 2^53.
        case nlohmann::json::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            break;
        case nlohmann::json::value_t::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            break;
        case nlohmann::json::value_t::number_float:
            EngJsonWriteNumber(out, value.get<double>());
            break;
        case nlohmann::json::value_t::null:
            out += "null";
            break;
        // Binary and discarded values end up here, as they have no JSON text.
        default:
            throw std::runtime_error(std::string("cannot write a value of type ") + value.type_name());
    }
}
} // namespace

// The returned block comes from EngMalloc and belongs to the caller; null means a value that
// cannot be written or no memory.
char *EngJsonWriteObjectToString(const EngJsonObject &object)
{
    std::string text;
    try
    {
        WriteValue(text, object);
    }
    catch (const std::exception &e)
    {
        DebugError(ENG_FUNC, "json::Exception <%s>", e.what());
        return nullptr;
    }
    if (text.empty())
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return nullptr;
    }
    char *result = (char *)EngMalloc((unsigned)text.size() + 1, "EngJsonWriteObjectToString", true);
    if (!result)
        return nullptr;
    memcpy(result, text.c_str(), text.size() + 1);
    return result;
}
