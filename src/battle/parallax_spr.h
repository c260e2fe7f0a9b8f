#pragma once
// An endless strip of sprites scrolling sideways (a cloud bank, a line of far hills): the lead
// sprite moves by speed × frame time and the others follow it sprWidth apart; when the lead
// would pass endPoint it hands over to the next one, and the old lead becomes the last of the
// strip, so the strip never runs out. Only LEFT and RIGHT move it.
//
// Template component "ParallaxSpr", fields: "direction" ("LEFT", "RIGHT" or the number),
// "startIndex", "endPoint" (world x), "speed" (world units per second), "sprWidth",
// "sprList" (node references).
#include <vector>

#include "engine/core/component.h"
#include "fighter/fighter_enums.h"

namespace engine {
class ComponentReader;
}

namespace auraduel {

class ParallaxSpr : public engine::Component {
  public:
    Direction direction = Direction::LEFT;
    int startIndex = 0;
    float endPoint = 0;
    float speed = 0;
    float sprWidth = 0;
    std::vector<engine::Transform*> sprList;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Update() override;
};

// Reads a Direction field by name or number; false (with the reader's error) on anything else.
bool ReadDirectionField(engine::ComponentReader& reader, const char* key, Direction& out);

}  // namespace auraduel
