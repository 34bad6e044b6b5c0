/*
 * Goes through the problems twice: the first pass counts errors and warnings and picks the first
 * of each kind, the second prints them in the given order, so a kind's total is known before its
 * one line is written.
 */
#include "VarnelReport.hpp"

#include <iostream>
#include <map>
#include <set>

namespace Varnel::Report {

bool Tell(const std::vector<Checks::TProblem>& problems, const std::string& prefix, bool strict, bool every)
{
    const auto kindOf = [](const Checks::TProblem& problem) {
        // The severity is part of the key, so a warning and a note of one kind are counted apart.
        // A problem without a kind is grouped by its exact message.
        return std::make_pair(problem.Severity, problem.Kind.empty() ? problem.Message : problem.Kind);
    };
    std::size_t errors = 0, warnings = 0;
    // How many problems of each kind there are, and the first of each, which stands for them.
    std::map<std::pair<Checks::TSeverity, std::string>, std::size_t> counts;
    // Holds addresses within `problems`, so two problems with equal text stay distinct.
    std::set<const Checks::TProblem*> firsts;
    for (const Checks::TProblem& problem : problems) {
        if (problem.Severity == Checks::TSeverity::Error) {
            ++errors;
            continue;
        }
        // Notes are grouped as warnings are but join neither total: notes alone print no count and
        // pass even with `strict`.
        warnings += problem.Severity == Checks::TSeverity::Warning;
        if (counts[kindOf(problem)]++ == 0)
            firsts.insert(&problem);
    }
    for (const Checks::TProblem& problem : problems) {
        const bool alone = problem.Severity == Checks::TSeverity::Error || every;
        if (!alone && !firsts.contains(&problem))
            continue;
        std::cerr << prefix << Checks::Format(problem);
        if (const std::size_t more = alone ? 0 : counts[kindOf(problem)] - 1; more > 0)
            std::cerr << " (and " << more << " more like it; --all-warnings shows each)";
        std::cerr << '\n';
    }
    if (errors + warnings > 0)
        std::cerr << "varnel: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
                  << (warnings == 1 ? " warning" : " warnings")
                  << (strict && warnings > 0 ? " (warnings count as errors: --strict)" : "") << '\n';
    return errors > 0 || (strict && warnings > 0);
}

}  // namespace Varnel::Report
