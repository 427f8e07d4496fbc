#pragma once
// The gain grids of the twenty actuator models the gain tuning handles, one
// class per model (the model text in each comment). The gain tuning picks the
// class from the driver type and the model text.
//
// The grids are interpolated from a few known values of each model, not the
// measured factory tables: the corners [0][0], [0][15] and [15][15] of every
// table, row 0 and column 0 of RV8101N's differential table and the low entry
// [3][15] of RV7152R's differential table are held exactly; every other entry
// lies geometrically between them (linearly where an end is 0), rounded to
// 4 decimals, so the gains grow along rows and columns.
#include "driver/GainPIDTable.h"

#define RV_DECLARE_PID_TABLE(name) \
    class name : public CGainPIDTable { \
    public: \
        name(); \
        ~name() override; \
        double GetIGain(int column, int row) override; \
        double GetPGain(int column, int row) override; \
        double GetDGain(int column, int row) override; \
        int FindNearestRow(double value, int column) override; \
    };

RV_DECLARE_PID_TABLE(CPIDTableNVRV8101) // RV8101N
RV_DECLARE_PID_TABLE(CPIDTableNVRV8103) // RV8103N
RV_DECLARE_PID_TABLE(CPIDTableRKRV3152) // RV3152R
RV_DECLARE_PID_TABLE(CPIDTableRKRV3170) // RV3170R
RV_DECLARE_PID_TABLE(CPIDTableRKRV710V) // RV710VR
RV_DECLARE_PID_TABLE(CPIDTableRKRV7108) // RV7108R
RV_DECLARE_PID_TABLE(CPIDTableRKRV7152) // RV7152R
RV_DECLARE_PID_TABLE(CPIDTableRKRV7190) // RV7190R
RV_DECLARE_PID_TABLE(CPIDTableRKRV7230) // RV7230R
RV_DECLARE_PID_TABLE(CPIDTableRPRV3108) // RV3108R
RV_DECLARE_PID_TABLE(CPIDTableRPRV3116) // RV3116R
RV_DECLARE_PID_TABLE(CPIDTableRPRV3124) // RV3124R
RV_DECLARE_PID_TABLE(CPIDTableRPRV5102) // RV5102R
RV_DECLARE_PID_TABLE(CPIDTableRPRV5104) // RV5104R
RV_DECLARE_PID_TABLE(CPIDTableRPRV5106) // RV5106R
RV_DECLARE_PID_TABLE(CPIDTableRPRV7103) // RV7103R
RV_DECLARE_PID_TABLE(CPIDTableRPRV7116) // RV7116R
RV_DECLARE_PID_TABLE(CPIDTableRPRV7124) // RV7124R
RV_DECLARE_PID_TABLE(CPIDTableYPRV9108) // RV9108Y
RV_DECLARE_PID_TABLE(CPIDTableYPRV9116) // RV9116Y

#undef RV_DECLARE_PID_TABLE
