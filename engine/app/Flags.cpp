/*
 * Turns a command line into calls on registered handlers. The public Add functions wrap a callback
 * or a target variable into one Flag record, so lookup, parsing and help all read the same list in
 * registration order. Parse walks the arguments left to right, finds the record by name and runs
 * its handler at once, stopping at the first error. An empty value name marks a switch, and that
 * one test decides how a flag is parsed and printed.
 */
#include "engine/app/Flags.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"

namespace engine {

// Success needs the whole text consumed: "12x" stops at the x and returns false although out
// already holds 12, so use out only after true. A number too large for long long fails through ec.
bool ParseInt(std::string_view text, long long& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;  // from_chars takes '-' but not '+'
    auto [p, ec] = std::from_chars(first, last, out);
    return ec == std::errc{} && p == last && first != last;
}

const FlagSet::Flag* FlagSet::find(std::string_view name) const {
    for (const auto& f : flags_)
        if (f.name == name) return &f;
    return nullptr;
}

bool FlagSet::Has(std::string_view name) const { return find(name) != nullptr; }

bool FlagSet::add(Flag f) {
    // The length test rejects a bare "--". A '=' is barred because Parse cuts the argument there,
    // so such a name could not match.
    if (f.name.size() < 3 || f.name.rfind("--", 0) != 0 || f.name.find('=') != std::string::npos) {
        Log::Error("flag \"{}\" not registered: a flag name starts with \"--\" and has no '='", f.name);
        return false;
    }
    if (find(f.name)) {
        Log::Error("flag {} not registered: the name is taken; pick another name", f.name);
        return false;
    }
    flags_.push_back(std::move(f));
    return true;
}

bool FlagSet::Add(std::string name, std::string valueName, std::string help, ValueHandler onValue) {
    // An empty value name would make Parse treat this flag as a switch.
    if (valueName.empty()) valueName = "VALUE";
    return add(Flag{std::move(name), std::move(valueName), std::move(help), std::move(onValue), {}});
}

bool FlagSet::AddSwitch(std::string name, std::string help, std::function<void()> onSet) {
    return add(Flag{std::move(name), {}, std::move(help), {}, std::move(onSet)});
}

bool FlagSet::AddInt(std::string name, std::string valueName, std::string help, int* target, int min, int max) {
    return Add(std::move(name), std::move(valueName), std::move(help), [target, min, max](std::string_view v) {
        long long n = 0;
        // The range is checked before narrowing to int, so 5000000000 is refused rather than
        // wrapped, and the target keeps its old value.
        if (!ParseInt(v, n) || n < min || n > max) return false;
        *target = static_cast<int>(n);
        return true;
    });
}

bool FlagSet::AddString(std::string name, std::string valueName, std::string help, std::string* target) {
    return Add(std::move(name), std::move(valueName), std::move(help), [target](std::string_view v) {
        *target = std::string(v);
        return true;
    });
}

bool FlagSet::AddBool(std::string name, std::string help, bool* target) {
    return AddSwitch(std::move(name), std::move(help), [target] { *target = true; });
}

FlagSet::Result FlagSet::Parse(int argc, const char* const* argv) const {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        std::string_view name = arg;
        std::string_view inlineValue;
        bool hasInline = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first '=' splits, so "--prefs=a=b" gives the value "a=b".
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
                hasInline = true;
            }
        }
        const Flag* f = find(name);
        if (!f) {
            if (arg.rfind("-", 0) == 0) return {false, fmt::format("unknown flag {}", name)};
            return {false, fmt::format("unexpected argument \"{}\"", arg)};
        }
        if (f->valueName.empty()) {
            if (hasInline) return {false, fmt::format("{} takes no value", f->name)};
            if (f->onSet) f->onSet();
            continue;
        }
        std::string_view value;
        if (hasInline) {
            value = inlineValue;
        } else if (i + 1 < argc && argv[i + 1]) {
            // The next argument is taken whatever it starts with, so "--level -5" hands "-5" to
            // the handler.
            value = argv[++i];
        } else {
            return {false, fmt::format("{} needs a value: {} {}", f->name, f->name, f->valueName)};
        }
        if (f->onValue && !f->onValue(value))
            return {false, fmt::format("invalid value \"{}\" for {} {}", value, f->name, f->valueName)};
    }
    return {};
}

void FlagSet::PrintUsage(std::ostream& out, std::string_view program, std::string_view summary) const {
    out << "Usage: " << program << " [options]\n";
    if (!summary.empty()) out << summary << "\n";
    out << "\nOptions:\n";
    size_t width = 0;
    std::vector<std::string> heads;
    for (const auto& f : flags_) {
        heads.push_back(f.valueName.empty() ? f.name : f.name + " " + f.valueName);
        width = std::max(width, heads.back().size());
    }
    // Pads to the longest head plus two: beside "--headless" (10), "--level N" (9) gets three
    // spaces. The subtraction cannot wrap, since width is the maximum.
    for (size_t i = 0; i < flags_.size(); ++i)
        out << "  " << heads[i] << std::string(width - heads[i].size() + 2, ' ') << flags_[i].help << "\n";
}

}  // namespace engine
