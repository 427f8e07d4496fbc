#pragma once
// Command ids of the edit data's listing view (the ribbon's Edit tab).
#include "platform/Types.h"

// In a namespace of their own: the shell's command list may name some of them too.
namespace SBookCmd {

constexpr UINT IDM_TOBUNKATU = 32774;
constexpr UINT IDM_APP_ABOUT_SBOOK = 32786;
constexpr UINT IDM_STORE_PRG_PARAM = 32793;
constexpr UINT IDM_HENSYU = 32812;
constexpr UINT IDM_TABLEPRG = 32815;
constexpr UINT IDM_RRVXPGPR = 32818;
constexpr UINT IDM_RRVXPG = 32819;
constexpr UINT IDM_STORE_ALL = 32821;
constexpr UINT IDM_STORE_PRG = 32822;
constexpr UINT IDM_NEWDATA = 32842;
constexpr UINT IDM_NEWPRG = 32843;
constexpr UINT IDM_COPY_FILE_PRG = 32850;
constexpr UINT IDM_COPY_FILE_PARAM = 32851;
constexpr UINT IDM_COPY_FILE_ALL = 32852;
constexpr UINT IDM_COPY_DRIVER_FILE = 32853;
constexpr UINT IDM_CHKPRGCAPA = 32867;
constexpr UINT IDM_POINTTBL_SET = 32869;
constexpr UINT IDC_RIBBON_BTN_PNTTBL_CLEAR = 32873;
constexpr UINT IDC_RIBBON_BTN_PNTTBL_READ = 32874;
constexpr UINT IDC_RIBBON_BTN_PNTTBL_STORE = 32875;
constexpr UINT IDC_RIBBON_BTN_DIFF_ALL = 32887;
constexpr UINT IDC_RIBBON_BTN_DIFF_PARAM = 32889;
constexpr UINT IDC_RIBBON_BTN_DIFF_PGM = 32890;
constexpr UINT IDC_RIBBON_BTN_DIFF_PTABLE = 32891;
constexpr UINT IDC_RIBBON_BTN_PRM_CLEAR = 6017;
constexpr UINT IDC_RIBBON_BTN_PRM_READ = 6019;
constexpr UINT IDC_RIBBON_BTN_PRM_STORE = 6021;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;

} // namespace SBookCmd
