#pragma once
// A stored record that could not be read is never just replaced: its stored text is first
// copied aside in the data folder as "<KEY>.damaged-<n>.txt", and one line says what was wrong,
// where the copy is and what the game does instead. When the copy cannot be made yet (the store
// has no folder, the disk is full) the stored entry is kept as it is until it can be: the owner
// asks Ready() before every write of that record.
#include <optional>
#include <string>

namespace auraduel {

class DamagedRecordKeeper {
  public:
    // `owner` prefixes the log lines ("TournamentManager"); `key` names the record and its
    // copies ("TOURNAMENT_DATA").
    DamagedRecordKeeper(std::string owner, std::string key)
        : owner_(std::move(owner)), key_(std::move(key)) {}

    // Keeps `stored` aside and writes one error line: "[owner] <what>; copy kept as <file>;
    // <next>" (or that the copy has to wait).
    void SetAside(const std::string& stored, const std::string& what, const std::string& next);
    // No copy is waiting (a waiting one is made now when it can be): the record may be written.
    bool Ready();
    bool Waiting() const { return pending_.has_value(); }

  private:
    std::optional<std::string> CopyAside(const std::string& stored) const;

    std::string owner_;
    std::string key_;
    std::optional<std::string> pending_;
};

}  // namespace auraduel
