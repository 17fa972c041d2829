#include "engine/core/EngFunctionName.h"

#include <deque>
#include <mutex>
#include <string>

// "char EngFile::ReadLine(char*, unsigned int)" -> "ReadLine@EngFile";
// "void DebugError(const char*, const char*, ...)" -> "DebugError".
const char *EngMakeFunctionName(const char *pretty_function)
{
    std::string s = pretty_function ? pretty_function : "";
    // The qualified name ends at the parameter list: the first '(' outside template brackets.
    int depth = 0;
    size_t end = s.size();
    for (size_t i = 0; i < s.size(); i++)
    {
        char c = s[i];
        if (c == '<')
            depth++;
        else if (c == '>')
            depth--;
        else if (c == '(' && depth == 0)
        {
            // "operator()" keeps its own brackets.
            if (i >= 8 && s.compare(i - 8, 8, "operator") == 0 && i + 1 < s.size() && s[i + 1] == ')')
            {
                i++;
                continue;
            }
            end = i;
            break;
        }
    }
    // The qualified name starts after the last blank outside template brackets.
    size_t begin = 0;
    depth = 0;
    for (size_t i = 0; i < end; i++)
    {
        char c = s[i];
        if (c == '<')
            depth++;
        else if (c == '>')
            depth--;
        else if ((c == ' ' || c == '*' || c == '&') && depth == 0)
            begin = i + 1;
    }
    std::string qualified = s.substr(begin, end - begin);
    std::string result = qualified;
    size_t last = qualified.rfind("::");
    if (last != std::string::npos)
    {
        std::string method = qualified.substr(last + 2);
        std::string scope = qualified.substr(0, last);
        size_t prev = scope.rfind("::");
        std::string cls = prev == std::string::npos ? scope : scope.substr(prev + 2);
        result = method + "@" + cls;
    }
    // Call sites keep the pointer for the whole process, past static destruction too.
    static std::mutex *lock = new std::mutex;
    static std::deque<std::string> *names = new std::deque<std::string>;
    std::lock_guard<std::mutex> guard(*lock);
    names->push_back(result);
    return names->back().c_str();
}
