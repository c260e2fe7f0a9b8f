/*
 * Adapts the animation checks to the checker's controller hook. Each fighter template is turned
 * into a node description first, then the controller's paths are tested against every description,
 * and its tuning-dependent rules against the first one only. All faults land in one list, path
 * faults first.
 */
#include "content/content_check_rules.h"

#include "content/animation_rules.h"

namespace auraduel::content {

ContentCheckOptions::ControllerRules AnimationControllerRules() {
    return [](const engine::AnimatorController& controller, const CharacterInfo& info,
              const std::vector<const engine::Transform*>& templates, float strongMovePushTime) {
        std::vector<std::string> faults;
        std::vector<TemplateNodes> nodes;
        for (const engine::Transform* t : templates) nodes.push_back(DescribeTemplate(*t));
        for (const TemplateNodes& n : nodes) {
            for (std::string& f : CheckPaths(controller, n)) faults.push_back(std::move(f));
        }
        // With no templates there is no nodes[0] to check against, so the result stays empty.
        if (nodes.empty()) return faults;
        // The player's template stands for both: the attack boxes are the same on each.
        for (std::string& f :
             CheckController(controller, info, AttackRules(info, strongMovePushTime), nodes[0])) {
            faults.push_back(std::move(f));
        }
        return faults;
    };
}

}  // namespace auraduel::content
