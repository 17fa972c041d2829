/*
 * Wraps one EngXfileDX9, which is allocated in the constructor and deleted in the destructor
 * whatever the device type is. Loading, drawing and queries reach it only while the main device
 * type is Direct3D 9; otherwise they return false or do nothing.
 */
#include "engine/graphics/EngXfile.h"

#include "engine/core/EngProgram.h"
#include "engine/dx9/EngXfileDX9.h"

EngXfile::EngXfile()
{
    m_dx9 = new EngXfileDX9();
    if (IsDX9())
        m_dx9->SetOwner(this);
    InitVariables();
}

EngXfile::~EngXfile()
{
    Destroy();
    delete m_dx9;
}

bool EngXfile::IsDX9() const
{
    return eng_main_device_type == ENG_DEVICE_TYPE_DX9;
}

void EngXfile::InitVariables()
{
    if (IsDX9())
        m_dx9->InitVariables();
}

bool EngXfile::LoadFromFile(const char *folder, const char *file, float sx, float sy, float sz,
                            const _XfileConvert *convert, char with_alpha, char alpha_type,
                            EngXfileTextureNameCB cb, void *context1, void *context2)
{
    if (!IsDX9())
        return false;
    // Set again on each load, because the constructor sets the owner only if the device type was
    // already Direct3D 9 by then.
    m_dx9->SetOwner(this);
    return m_dx9->LoadFromFile(folder, file, sx, sy, sz, convert, with_alpha, alpha_type, cb, context1,
                               context2);
}

bool EngXfile::SetMaterialTextureFromFile(int material, const char *file, char with_alpha, char alpha_type,
                                          char only_if_loaded)
{
    if (!IsDX9())
        return false;
    return m_dx9->SetMaterialTextureFromFile(material, file, with_alpha, alpha_type, only_if_loaded);
}

void EngXfile::Draw()
{
    if (!IsDX9())
        return;
    // A negative slot means there is no copy to draw.
    int slot = m_dx9->GetBestSlot();
    if (slot >= 0)
        m_dx9->DrawMeshData_DX9(slot, -1, 0, 0, 1, 1, nullptr, nullptr);
}

void EngXfile::Destroy()
{
    // Needs no null test, since m_dx9 lives from constructor to destructor.
    m_dx9->Destroy();
}

bool EngXfile::IsLoaded() const
{
    return IsDX9() && m_dx9->IsLoaded();
}

bool EngXfile::GetBoundingSphere(_Vector3d *centre, float *radius) const
{
    // On false neither output is written.
    if (!IsLoaded())
        return false;
    if (centre)
        *centre = m_dx9->GetCentre();
    if (radius)
        *radius = m_dx9->GetRadius();
    return true;
}
