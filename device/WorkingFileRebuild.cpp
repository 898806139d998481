/*
 * Sets a damaged working file aside, resets the record for a rebuild and words the result for the
 * user. A missing file or store library also resets the record but returns nothing, just as a
 * loaded file does.
 */
#include "WorkingFileRebuild.h"

#include "DeviceRecord.h"
#include "SetAsideFile.h"

namespace orvane {

std::string DamagedWorkingFile::Description() const {
    const std::string problem = path.string() + " is damaged: " + reason;
    if (keptAs) return problem + "; it is kept as " + keptAs->string();
    return problem + "; " + moveError;
}

std::string DamagedWorkingFile::BriefDescription() const {
    const std::string problem = path.filename().string() + ": " + reason;
    if (keptAs) return problem + "; kept as " + keptAs->filename().string();
    return problem + "; " + moveError;
}

std::optional<DamagedWorkingFile> PrepareWorkingFileRebuild(DeviceRecord& record) {
    if (record.WorkingFileAtStart) return std::nullopt;
    std::optional<DamagedWorkingFile> damaged;
    if (record.WorkingFileAtStart.outcome == ProfileLoad::kDamaged) {
        damaged.emplace();
        damaged->path = record.FilePath(kWorkingFile);
        damaged->reason = record.WorkingFileAtStart.reason;
        // moveError is filled when the move fails, which is when keptAs is empty and both
        // descriptions fall back on it.
        damaged->keptAs = SetAsideDamagedFile(damaged->path, damaged->moveError);
    }
    record.StartOverFromTemplate();
    record.DiscardReferenceImage();
    return damaged;
}

}  // namespace orvane
