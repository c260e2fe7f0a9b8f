// The ad manager against a scripted ad service: plain ads on every second counted request, and a
// rewarded video's result delivered once, to the request that asked for it.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/core/runtime.h"
#include "services/ads_manager.h"

namespace auraduel::testing {
namespace {

// Shows nothing; remembers every show and ends them when told.
class ScriptedAdService : public engine::AdService {
  public:
    void Initialize(const std::string& id) override { gameId = id; }
    bool isInitialized() const override { return !gameId.empty(); }
    bool IsReady(std::string_view) const override { return ready && !showing_; }
    void Show(std::string_view placement, ResultCallback onResult) override {
        if (!IsReady(placement)) {
            onResult(engine::ShowResult::Failed);
            return;
        }
        shown.emplace_back(placement);
        callbacks.push_back(onResult);
        showing_ = true;
    }
    bool isShowing() const override { return showing_; }
    // The service reports the end of the last video shown (again and again if asked).
    void End(engine::ShowResult result) {
        showing_ = false;
        callbacks.back()(result);
    }

    std::string gameId;
    bool ready = true;
    std::vector<std::string> shown;
    std::vector<ResultCallback> callbacks;

  private:
    bool showing_ = false;
};

class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AdService::SetCurrent(&service);
        ads = AdsManager::I();
        rt.Step();  // Start: the count and the service's initialisation
    }
    void TearDown() override { engine::AdService::SetCurrent(nullptr); }

    int PlainShown() const {
        int n = 0;
        for (const std::string& p : service.shown) n += p.empty() ? 1 : 0;
        return n;
    }
    // Requests a rewarded video; the answers it gets.
    std::vector<bool>& Request() {
        answers.emplace_back();
        std::vector<bool>* mine = &answers.back();
        ads->OnRewardedVideo = [mine](bool watched) { mine->push_back(watched); };
        ads->ShowAdServiceRewardedVideo();
        return *mine;
    }

    engine::Runtime rt;
    ScriptedAdService service;
    AdsManager* ads = nullptr;
    std::deque<std::vector<bool>> answers;
};

TEST_F(AdsManagerTest, PlainAdsComeOnEverySecondCountedRequestAndForcedOnesDoNotCount) {
    EXPECT_FALSE(service.gameId.empty());
    // 'c' a counted request, 'f' a forced one; then whether an ad was shown for it.
    struct Step {
        char call;
        bool shown;
    };
    const std::vector<Step> steps = {{'c', false}, {'c', true}, {'f', true},  {'c', false},
                                     {'f', true},  {'c', true}, {'c', false}, {'c', true}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        const int before = PlainShown();
        if (steps[i].call == 'c') {
            ads->ShowAds();
        } else {
            ads->ForceShow();
        }
        EXPECT_EQ(PlainShown() - before, steps[i].shown ? 1 : 0);
        if (service.isShowing()) service.End(engine::ShowResult::Finished);
    }
}

TEST_F(AdsManagerTest, ARewardedResultReachesItsRequestOnceAndOnlyAWatchedOnePays) {
    for (const auto& [result, paid] : {std::pair{engine::ShowResult::Finished, true},
                                       std::pair{engine::ShowResult::Skipped, false},
                                       std::pair{engine::ShowResult::Failed, false}}) {
        SCOPED_TRACE(std::string(engine::ToString(result)));
        std::vector<bool>& got = Request();
        ASSERT_EQ(service.shown.back(), AdsManager::kRewardedPlacement);
        EXPECT_TRUE(got.empty());
        service.End(result);
        // The service reports the same video again, and a stray result arrives: both dropped.
        service.End(engine::ShowResult::Finished);
        ads->HandleShowResult(engine::ShowResult::Finished);
        EXPECT_EQ(got, std::vector<bool>{paid});
        EXPECT_FALSE(ads->OnRewardedVideo);
    }
}

TEST_F(AdsManagerTest, ASecondRequestWhileAVideoShowsIsRefusedAndLeavesTheFirstItsResult) {
    std::vector<bool>& first = Request();
    std::vector<bool>& second = Request();
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(service.shown.size(), 1u);
    service.End(engine::ShowResult::Finished);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});

    // The answer may ask for the next video at once: the finished one is out of the way.
    std::vector<bool> chained;
    ads->ShowRewardedVideo(
        [&](bool) { ads->ShowRewardedVideo([&](bool watched) { chained.push_back(watched); }); });
    service.End(engine::ShowResult::Skipped);
    ASSERT_EQ(service.shown.size(), 3u);
    service.End(engine::ShowResult::Finished);
    EXPECT_EQ(chained, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, WithoutAReadyServiceEveryRequestIsAnsweredNoAtOnce) {
    service.ready = false;
    EXPECT_FALSE(ads->IsReady());
    EXPECT_EQ(Request(), std::vector<bool>{false});
    ads->ForceShow();
    engine::AdService::SetCurrent(nullptr);
    EXPECT_FALSE(ads->IsReady());
    EXPECT_EQ(Request(), std::vector<bool>{false});
    ads->ForceShow();
    EXPECT_TRUE(service.shown.empty());
}

}  // namespace
}  // namespace auraduel::testing
