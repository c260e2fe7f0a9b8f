/*
 * Saves the text of unreadable records to side files and holds back new writes until that has
 * worked. SetAside tries the copy at once and, on failure, remembers the text in `pending_`; Ready
 * retries it and answers whether the record may be overwritten. The pending text lives only in
 * memory, in this object.
 */
#include "services/damaged_record.h"

#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/prefs.h"

namespace auraduel {

std::optional<std::string> DamagedRecordKeeper::CopyAside(const std::string& stored) const {
    engine::Prefs& prefs = engine::Prefs::Instance();
    // A store that is not open has no folder to write to, so this counts as "not yet".
    if (!prefs.IsOpen()) return std::nullopt;
    auto copy = engine::WriteAside(prefs.Folder(), key_, ".txt", stored);
    if (!copy) return std::nullopt;
    return copy->filename().string();
}

void DamagedRecordKeeper::SetAside(const std::string& stored, const std::string& what,
                                   const std::string& next) {
    const std::string line = "[" + owner_ + "] " + what + "; ";
    if (std::optional<std::string> file = CopyAside(stored)) {
        pending_.reset();
        engine::Log::Error(line + "copy kept as " + *file + "; " + next);
    } else {
        pending_ = stored;
        engine::Log::Error(line + "it could not be copied aside and is kept as it is until it " +
                           "can be; " + next);
    }
}

bool DamagedRecordKeeper::Ready() {
    if (!pending_) return true;
    std::optional<std::string> file = CopyAside(*pending_);
    // `pending_` stays set, so the next call tries again.
    if (!file) return false;
    pending_.reset();
    engine::Log::Info("[" + owner_ + "] the damaged " + key_ + " record is copied aside as " +
                      *file);
    return true;
}

}  // namespace auraduel
