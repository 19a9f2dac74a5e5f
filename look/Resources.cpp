/*
 * Maps names onto the embedded resource table and hands out the logo block, each as a pointer and
 * byte count.
 */
#include "look/Resources.h"

#include <BinaryData.h>
#include <LogoData.h>

namespace lui
{
ResourceData findResource (const char* name)
{
    int size = 0;
    if (name == nullptr)
        return {};
    if (const auto* data = BinaryData::getNamedResource (name, size); data != nullptr && size > 0)
        return { data, (size_t) size };
    return {};
}

ResourceData logoResource()
{
    return { LogoData::logo_png, (size_t) LogoData::logo_pngSize };
}
} // namespace lui
