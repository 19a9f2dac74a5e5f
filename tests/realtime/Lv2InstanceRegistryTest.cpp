// The LV2 entry point's map from instance handles to processors: any number of instances, found
// from the audio thread without allocating, with instances of other threads coming and going.
#include "AllocationHook.h"

#include "formats/Lv2InstanceRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// The processor type given to the registry; only its id is read, to show that the right instance
// was found.
struct Instance
{
    int id = 0;
};

// Handles are addresses of distinct bytes of one vector, so each index gives a distinct pointer
// that stays valid while the vector is not resized.
void* handleOf (std::vector<char>& handles, int i) { return &handles[(size_t) i]; }
} // namespace

TEST (Lv2InstanceRegistry, FindsEveryInstanceOfAThousandAndForgetsRemovedOnes)
{
    lira::Lv2InstanceRegistry<Instance> registry;
    constexpr int count = 1000;
    std::vector<char> handles (count);
    std::vector<Instance> instances (count);
    for (int i = 0; i < count; ++i)
    {
        instances[(size_t) i].id = i;
        registry.add (handleOf (handles, i), &instances[(size_t) i]);
    }
    // Every even handle is removed, so removed and live handles alternate.
    for (int i = 0; i < count; i += 2)
        registry.remove (handleOf (handles, i));

    for (int i = 0; i < count; ++i)
    {
        auto* found = registry.find (handleOf (handles, i));
        if (i % 2 == 0)
            EXPECT_EQ (found, nullptr) << "removed instance " << i;
        else if (found == nullptr || found->id != i)
            ADD_FAILURE() << "instance " << i << " not found";
    }
    EXPECT_EQ (registry.find (nullptr), nullptr);
    Instance stranger;
    // Neither null nor the address of an instance that was never added may match an entry.
    EXPECT_EQ (registry.find (&stranger), nullptr);
}

TEST (Lv2InstanceRegistry, GrowsOnlyToTheMostInstancesAliveAtOnce)
{
    lira::Lv2InstanceRegistry<Instance> registry;
    std::vector<char> handles (300);
    Instance instance;
    // The capacity after the first round of 300 adds is the baseline. Nineteen more rounds of 300
    // adds and 300 removes must not raise it, so space freed by removal is reused.
    int capacityAfterFirstRound = 0;
    for (int round = 0; round < 20; ++round)
    {
        for (int i = 0; i < 300; ++i)
            registry.add (handleOf (handles, i), &instance);
        if (round == 0)
            capacityAfterFirstRound = registry.capacity();
        for (int i = 0; i < 300; ++i)
            registry.remove (handleOf (handles, i));
    }
    EXPECT_GE (capacityAfterFirstRound, 300);
    EXPECT_EQ (registry.capacity(), capacityAfterFirstRound);
}

TEST (Lv2InstanceRegistry, FindAllocatesNothing)
{
    lira::Lv2InstanceRegistry<Instance> registry;
    std::vector<char> handles (500);
    Instance instance;
    for (int i = 0; i < 500; ++i)
        registry.add (handleOf (handles, i), &instance);

    // The guard is built after all the adds, so only the lookups are counted.
    lira::test::CountAllocations guard;
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ (registry.find (handleOf (handles, i)), &instance);
    EXPECT_EQ (guard.count(), 0);
}

// Hosts instantiate and clean up instances on several threads at once while others are activated:
// each thread here keeps adding, finding and removing its own instances.
TEST (Lv2InstanceRegistry, InstancesOnManyThreadsAtOnceFindTheirOwn)
{
    lira::Lv2InstanceRegistry<Instance> registry;
    // Each thread works on its own block of 150 handles, from t × 150 up to (t + 1) × 150, so no
    // two threads touch the same entry.
    constexpr int threadCount = 4, perThread = 150, rounds = 40;
    std::vector<char> handles (threadCount * perThread);
    std::vector<Instance> instances (handles.size());
    // Atomic because every thread may add to it.
    std::atomic<int> mismatches { 0 };

    std::vector<std::thread> threads;
    // t is captured by value so each thread keeps its own index, while everything else is shared
    // by reference.
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&, t]
        {
            for (int round = 0; round < rounds; ++round)
            {
                for (int i = t * perThread; i < (t + 1) * perThread; ++i)
                    registry.add (handleOf (handles, i), &instances[(size_t) i]);
                for (int i = t * perThread; i < (t + 1) * perThread; ++i)
                    if (registry.find (handleOf (handles, i)) != &instances[(size_t) i])
                        ++mismatches;
                for (int i = t * perThread; i < (t + 1) * perThread; ++i)
                    registry.remove (handleOf (handles, i));
            }
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (mismatches.load(), 0);
    // After the threads have joined, every handle has been removed, so none may still be found.
    for (int i = 0; i < (int) handles.size(); ++i)
        EXPECT_EQ (registry.find (handleOf (handles, i)), nullptr) << i;
}
