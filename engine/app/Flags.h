#pragma once
// Command-line flags: the engine registers its own, the game adds more (e.g. "--level N") before
// parsing, and the help text lists them all in registration order.
//
//   int level = 0;
//   app.flags().AddInt("--level", "N", "start at level N (1 to 300)", &level, 1, 300);
//
// A flag with a value is accepted as "--name VALUE" and "--name=VALUE"; when a flag is given more
// than once the last one counts. Anything that is not a registered flag is a usage error.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FlagSet {
public:
    // Gets the value; returns false when it is not acceptable (the parse then fails with a message
    // naming the flag and the value).
    using ValueHandler = std::function<bool(std::string_view value)>;

    // A flag that takes one value. valueName is the placeholder shown in the help ("N", "PATH").
    // False (and an error in the log) when the name is taken or does not start with "--".
    bool Add(std::string name, std::string valueName, std::string help, ValueHandler onValue);
    // A flag without a value.
    bool AddSwitch(std::string name, std::string help, std::function<void()> onSet);

    // Conveniences writing straight into a variable that outlives the parse.
    bool AddInt(std::string name, std::string valueName, std::string help, int* target, int min, int max);
    bool AddString(std::string name, std::string valueName, std::string help, std::string* target);
    bool AddBool(std::string name, std::string help, bool* target);

    bool Has(std::string_view name) const;

    struct Result {
        bool ok = true;
        std::string error;  // what was wrong, naming the argument, when !ok
    };
    // Parses argv[1..argc-1], calling the handlers in the order the flags appear.
    Result Parse(int argc, const char* const* argv) const;

    // "Usage: <program> [options]", the summary line, then one line per flag.
    void PrintUsage(std::ostream& out, std::string_view program, std::string_view summary) const;

private:
    struct Flag {
        std::string name;
        std::string valueName;  // empty for a switch
        std::string help;
        ValueHandler onValue;
        std::function<void()> onSet;
    };
    const Flag* find(std::string_view name) const;
    bool add(Flag f);
    std::vector<Flag> flags_;
};

// Strict decimal parse of a whole string: an optional sign and digits, no spaces, nothing after.
bool ParseInt(std::string_view text, long long& out);

}  // namespace engine
