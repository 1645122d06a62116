#include <gtest/gtest.h>

#include "platform/dnc/dnc.h"

using namespace platform;

namespace {

DistributedNotification level(const std::string& symbol, double value) {
    return {"Xelo Level Changed Notification", symbol, {{"Xelo Symbol", symbol}, {"New Level", value}}};
}

}  // namespace

TEST(DncInProcess, FiltersByNameAndObjectAndRemovesRegistrations) {
    DistributedNotificationCenter center;
    EXPECT_FALSE(center.isBus());
    int all = 0, one = 0;
    std::vector<std::string> got;
    auto record = [&](const char* who) {
        return [&got, who](const DistributedNotification& n) {
            got.push_back(std::string(who) + ":" + n.object);
        };
    };
    center.addObserver(&all, "Xelo Level Changed Notification", std::nullopt, record("all"));
    center.addObserver(&one, "Xelo Level Changed Notification", "BS3V0", record("one"));
    center.addObserver(&one, "Other", std::nullopt, record("other"));
    center.post(level("peakLV", 1));
    center.post(level("BS3V0", 2));
    EXPECT_EQ(got, (std::vector<std::string>{"all:peakLV", "all:BS3V0", "one:BS3V0"}));

    // Removing by name without an object removes every registration for that name.
    got.clear();
    center.removeObserver(&one, "Xelo Level Changed Notification", std::string("peakLV"));
    center.post(level("BS3V0", 3));
    EXPECT_EQ(got, (std::vector<std::string>{"all:BS3V0", "one:BS3V0"}));
    got.clear();
    center.removeObserver(&one, "Xelo Level Changed Notification", std::nullopt);
    center.post(level("BS3V0", 4));
    center.post("Other", "x", {});
    EXPECT_EQ(got, (std::vector<std::string>{"all:BS3V0", "other:x"}));
    center.removeObserver(&one);
    center.removeObserver(&all);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(DncInProcess, CarriesTypedValuesUnchanged) {
    DistributedNotificationCenter center;
    DncUserInfo seen;
    int me = 0;
    center.addObserver(&me, "", std::nullopt, [&](const DistributedNotification& n) { seen = n.userInfo; });
    center.post(level("peakLV", double(0.1f)));
    ASSERT_TRUE(std::holds_alternative<double>(seen["New Level"]));
    EXPECT_EQ(std::get<double>(seen["New Level"]), double(0.1f));
    EXPECT_NE(std::get<double>(seen["New Level"]), 0.1);
    EXPECT_EQ(std::get<std::string>(seen["Xelo Symbol"]), "peakLV");
}
