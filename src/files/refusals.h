// What every reader of outside input (profile, plan, CHIRP list) refuses, collected in one
// form, "NAME:LINE[:COLUMN]: FIELD: reason", and told in the order of the file. The
// commands print them (cli/output.h: the first few, then how many more).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace files {

class Refusals {
  public:
    // The file's name, as the reader was given it.
    explicit Refusals(std::string_view name);

    // A value refused at its place; column 0 where the place is a line only. The field may
    // be a key from the file: it is told escaped, as the name and every text are.
    void add(int line, int column, std::string_view field, std::string_view reason);
    // What is wrong at a place but of no one field (broken quoting, a row's length).
    void add(int line, int column, std::string_view what);

    bool empty() const { return refusals_.empty(); }
    // In the order of the lines, then the columns; one refusal given twice at the same place
    // is told once.
    std::vector<std::string> lines() const;

  private:
    struct Refusal {
        int line = 0;
        int column = 0;
        std::string text;
        bool operator==(const Refusal&) const = default;
    };
    std::string name_;
    std::vector<Refusal> refusals_;
};

}  // namespace files
