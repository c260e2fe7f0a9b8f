/*
 * Removes sprite atlases by name from the sprite library, after testing each name against what
 * must be kept.
 */
#include "ui/group_util.h"

#include <algorithm>

#include "art/art_library.h"
#include "engine/render/sprite.h"

namespace auraduel {

void ReleaseOwnAtlases(const std::vector<std::string>& names,
                       const std::function<bool(const std::string&)>& sharedElsewhere) {
    if (names.empty()) return;
    const std::vector<std::string> built = ArtLibrary::Instance().atlasNames();
    for (const std::string& name : names) {
        if (std::find(built.begin(), built.end(), name) != built.end()) continue;
        // An empty function counts as not shared, so callers may pass nullptr.
        if (sharedElsewhere && sharedElsewhere(name)) continue;
        engine::SpriteLibrary::Instance().RemoveAtlas(name);
    }
}

}  // namespace auraduel
