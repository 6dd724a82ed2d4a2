#include "apps/springboard/StageOutputs.h"

#include "apps/common/OutputFile.h"

namespace lumin::apps {

std::vector<std::string> StageOutputs::writeAll(const LockScreenStage& stage) const {
    std::vector<std::string> problems;
    for (std::string problem : {render ? writeRender(stage) : std::string(),
                                report ? writeReport(stage) : std::string()}) {
        if (!problem.empty()) {
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}

std::string StageOutputs::writeRender(const LockScreenStage& stage) const {
    if (!render) {
        return "no picture asked for: start with --render FILE";
    }
    if (!renderer) {
        renderer = std::make_shared<uikit::ViewRenderer>();
    }
    lumin::Result<uikit::WrittenImage> written =
        renderer->writePng(stage.lockScreen().pagesView(), *render, pictureCompression);
    return written ? std::string() : written.error().message;
}

std::string StageOutputs::writeReport(const LockScreenStage& stage) const {
    return writeOutputFile(report.value_or("-"), stage.report().toJson());
}

} // namespace lumin::apps
