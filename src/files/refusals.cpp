// The refusal collector.
#include "files/refusals.h"

#include <algorithm>

#include "platform/printable_name.h"

namespace files {

// Gathers refusals as they are found and formats them only when lines is called. Names and texts
// pass through PrintableName on the way in, and the add that takes a field joins it to its reason
// and hands over to the other, where duplicates are dropped.
Refusals::Refusals(std::string_view name) : name_(platform::PrintableName(name).c_str()) {}

void Refusals::add(int line, int column, std::string_view field, std::string_view reason) {
    add(line, column,
        std::string(platform::PrintableName(field).c_str()) + ": " + std::string(reason));
}

void Refusals::add(int line, int column, std::string_view what) {
    const Refusal r{line, column, platform::PrintableName(what).c_str()};
    if (std::find(refusals_.begin(), refusals_.end(), r) == refusals_.end()) refusals_.push_back(r);
}

std::vector<std::string> Refusals::lines() const {
    std::vector<Refusal> sorted = refusals_;
    // Sorts a copy, leaving the stored order alone. Stable, so refusals at one place keep the
    // order they were added in; column 0 comes first on its line.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Refusal& a, const Refusal& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    std::vector<std::string> out;
    for (const Refusal& r : sorted) {
        std::string place = name_ + ":" + std::to_string(r.line);
        if (r.column > 0) place += ":" + std::to_string(r.column);
        out.push_back(place + ": " + r.text);
    }
    return out;
}

}  // namespace files
