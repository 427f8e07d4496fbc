#pragma once
// Gives the edit data's listing view the driver settings commands: series
// conversion (32802), the CC-Link (32795), PROFIBUS (32797), DeviceNet
// (32798), EtherCAT (32885) and EtherNet/IP (32886) registers, and the origin
// offset (6015). Their enable rules stay with the document window.
void RegisterDriverSettingsCommands();
