#pragma once
// Device enumeration: once, before the first device, every adapter with its display modes, every
// device type with its capabilities, and every accepted combination of adapter format,
// back-buffer format and windowed flag with the depth-stencil formats, multisample types,
// conflicts and presentation intervals it supports. The settings search ranks the combinations.

#include "engine/core/EngList.h"
#include "platform/d3d9/D3D9.h"

struct _DxutEnumAdapterInfo;
struct _DxutEnumDeviceInfo;

struct _DxutEnumDSMSConflict
{
    D3DFORMAT ds_format;
    D3DMULTISAMPLE_TYPE ms_type;
};

struct _DxutEnumDeviceSettingsCombo
{
    UINT AdapterOrdinal;
    D3DDEVTYPE DeviceType;
    D3DFORMAT AdapterFormat;
    D3DFORMAT BackBufferFormat;
    BOOL Windowed;
    EngLinkedList depthStencilFormatList; // D3DFORMAT
    EngLinkedList multiSampleTypeList;    // D3DMULTISAMPLE_TYPE
    EngLinkedList multiSampleQualityList; // DWORD, parallel to the types
    EngLinkedList DSMSConflictList;       // _DxutEnumDSMSConflict
    EngLinkedList presentIntervalList;    // UINT
    _DxutEnumAdapterInfo *pAdapterInfo;
    _DxutEnumDeviceInfo *pDeviceInfo;
};

struct _DxutEnumDeviceInfo
{
    UINT AdapterOrdinal;
    D3DDEVTYPE DeviceType;
    D3DCAPS9 Caps;
    EngLinkedList deviceSettingsComboList; // _DxutEnumDeviceSettingsCombo*
};

struct _DxutEnumAdapterInfo
{
    UINT AdapterOrdinal;
    D3DADAPTER_IDENTIFIER9 AdapterIdentifier;
    char szUniqueDescription[256];
    EngLinkedList displayModeList; // D3DDISPLAYMODE
    EngLinkedList deviceInfoList;  // _DxutEnumDeviceInfo*
};

typedef bool (*DxutIsDeviceAcceptableCB)(const D3DCAPS9 *caps, D3DFORMAT adapter_format, D3DFORMAT bb_format,
                                         bool windowed);

bool DxutEnumerationInit();
HRESULT DxutEnumerationDoEnumerate(IDirect3D9 *d3d, DxutIsDeviceAcceptableCB acceptable);
bool DxutEnumerationIsDone();
bool DxutEnumerationGetAdapterInfoListNew(EngLinkedList **list);
bool DxutEnumerationGetAdapterInfoNew(unsigned adapter, _DxutEnumAdapterInfo **info);
void DxutEnumerationClearAdapterInfoList();
void DxutEnumerationDestroy();
void DxutEnumerationResetPossibleDepthStencilFormats();
void DxutEnumerationResetPossibleMultisampleTypeList();
void DxutEnumerationResetPossiblePresentIntervalList();
void DxutEnumerationSetPossibleVertexProcessingList(bool software, bool hardware, bool pure, bool mixed);

// Element access of the enumeration's lists (pointer lists hold the record pointers).
_DxutEnumAdapterInfo *DxutEnumAdapterAt(EngLinkedList *list, int i);
_DxutEnumDeviceInfo *DxutEnumDeviceAt(EngLinkedList *list, int i);
_DxutEnumDeviceSettingsCombo *DxutEnumComboAt(EngLinkedList *list, int i);

// The acceptance callback of the engine: the back-buffer format must blend as a texture.
bool EngDeviceDX9IsDeviceAcceptable(const D3DCAPS9 *caps, D3DFORMAT adapter_format, D3DFORMAT bb_format,
                                    bool windowed);

int EngDeviceDX9GetColourChannelBits(D3DFORMAT f);
int EngDeviceDX9GetDepthBits(D3DFORMAT f);
int EngDeviceDX9GetStencilBits(D3DFORMAT f);
