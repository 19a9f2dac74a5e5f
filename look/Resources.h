#pragma once

#include <cstddef>

namespace lui
{
/** An embedded file: its bytes and size, or nullptr and 0 when the name is unknown. */
struct ResourceData
{
    const void* data = nullptr;
    size_t size = 0;
};

/** Looks an embedded resource up by its exact name ("JuraLight_ttf", "bg_jpg", ...). */
ResourceData findResource (const char* name);

/** The header logo, embedded as its own data block outside the named table. */
ResourceData logoResource();
} // namespace lui
