#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <utility>

namespace lira
{
/** Which object belongs to which LV2 instance handle, for any number of instances.

    Hosts may call activate() from their audio thread (Ardour does when it flushes plug-ins for an
    export), so find() takes no lock and allocates nothing. Entries live in blocks of slots claimed
    and freed atomically; add() appends a block when every slot is taken, and freed slots are taken
    again before a block is added, so the registry grows only to the most instances alive at once.
    Blocks stay until the registry goes, so a find() running beside another instance's add() or
    remove() always walks valid memory.

    LV2 puts instantiate, activate and cleanup in one threading class, so the calls for one handle
    never overlap: add(), find() and remove() may run at once only for different handles. */
template <typename Value>
class Lv2InstanceRegistry
{
public:
    Lv2InstanceRegistry() = default;
    ~Lv2InstanceRegistry()
    {
        for (auto* block = first.load(); block != nullptr;)
            delete std::exchange (block, block->next.load());
    }

    Lv2InstanceRegistry (const Lv2InstanceRegistry&) = delete;
    Lv2InstanceRegistry& operator= (const Lv2InstanceRegistry&) = delete;

    /** Not for the audio thread: may allocate a block. */
    void add (void* handle, Value* value)
    {
        if (handle == nullptr)
            return;
        for (auto* link = &first;; link = &link->load()->next)
        {
            if (link->load() == nullptr)
            {
                auto block = std::make_unique<Block>();
                Block* none = nullptr;
                if (link->compare_exchange_strong (none, block.get()))
                    block.release(); // else another instance appended one first: try that
            }
            for (auto& slot : link->load()->slots)
            {
                void* free = nullptr;
                if (slot.handle.compare_exchange_strong (free, handle))
                {
                    slot.value.store (value);
                    return;
                }
            }
        }
    }

    /** Lock-free and allocation-free; null for a handle that was never added or was removed. */
    Value* find (const void* handle) const noexcept
    {
        if (const auto* slot = slotOf (handle))
            return slot->value.load();
        return nullptr;
    }

    void remove (const void* handle) noexcept
    {
        if (auto* slot = slotOf (handle))
        {
            slot->value.store (nullptr);
            slot->handle.store (nullptr);
        }
    }

    /** Slots in all blocks: how far the registry has grown. */
    int capacity() const noexcept
    {
        int blocks = 0;
        for (auto* block = first.load(); block != nullptr; block = block->next.load())
            ++blocks;
        return blocks * slotsPerBlock;
    }

private:
    static constexpr int slotsPerBlock = 64;

    struct Slot
    {
        std::atomic<void*> handle { nullptr };
        std::atomic<Value*> value { nullptr };
    };

    struct Block
    {
        std::array<Slot, slotsPerBlock> slots;
        std::atomic<Block*> next { nullptr };
    };

    Slot* slotOf (const void* handle) const noexcept
    {
        if (handle == nullptr)
            return nullptr;
        for (auto* block = first.load(); block != nullptr; block = block->next.load())
            for (auto& slot : block->slots)
                if (slot.handle.load() == handle)
                    return &slot;
        return nullptr;
    }

    std::atomic<Block*> first { nullptr };
};
} // namespace lira
