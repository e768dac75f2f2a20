// Reporting a malformed fixture: every problem of the text in line order, at most kMostFixtureProblems of
// them, the first in the exception's message as "<source>:<line>: <what is wrong>".
#include "platform/host/fixture_reader.hpp"

#include <algorithm>

namespace orvex::host {

FixtureError::FixtureError(const std::string& source, int line, const std::string& message)
    : FixtureError(source, {{line, message}}, false) {}

FixtureError::FixtureError(const std::string& source, std::vector<FixtureProblem> problems, bool moreProblems)
    : ea::HostError(source + ":" + std::to_string(problems.front().line) + ": " + problems.front().message),
      problems_(std::move(problems)), moreProblems_(moreProblems) {}

namespace fixture {

void throwFixtureProblems(const std::string& source, std::vector<FixtureProblem> problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const FixtureProblem& a, const FixtureProblem& b) { return a.line < b.line; });
    const bool more = problems.size() > kMostFixtureProblems;
    if (more) problems.resize(kMostFixtureProblems);
    throw FixtureError(source, std::move(problems), more);
}

} // namespace fixture

} // namespace orvex::host
