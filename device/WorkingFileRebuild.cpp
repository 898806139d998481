#include "WorkingFileRebuild.h"

#include "DeviceRecord.h"
#include "SetAsideFile.h"

namespace orvane {

std::string DamagedWorkingFile::Description() const {
    if (keptAs) return problem + "; it is kept as " + keptAs->string();
    return problem + "; " + moveError;
}

std::optional<DamagedWorkingFile> PrepareWorkingFileRebuild(DeviceRecord& record) {
    if (record.WorkingFileAtStart) return std::nullopt;
    std::optional<DamagedWorkingFile> damaged;
    if (record.WorkingFileAtStart.outcome == ProfileLoad::kDamaged) {
        damaged.emplace();
        damaged->problem = record.WorkingFileAtStart.Problem();
        damaged->keptAs = SetAsideDamagedFile(record.FilePath(kWorkingFile), damaged->moveError);
    }
    record.StartOverFromTemplate();
    record.DiscardReferenceImage();
    return damaged;
}

}  // namespace orvane
