#include "apps/springboard/StageOutputs.h"

#include "apps/springboard/OutputFile.h"

namespace lumin::apps {

std::vector<std::string> StageOutputs::writeAll(const LockScreenStage& stage) const {
    std::vector<std::string> problems;
    if (report) {
        if (std::string problem = writeReport(stage); !problem.empty()) {
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}

std::string StageOutputs::writeReport(const LockScreenStage& stage) const {
    return writeOutputFile(report.value_or("-"), stage.report().toJson());
}

} // namespace lumin::apps
