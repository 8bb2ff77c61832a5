#pragma once
// The pages of the preferences dialog, in tab order, and the commands that open it. The
// settings button opens the first page; the folder and diagnostics commands the last.

enum class TPrefsPage {
    ConsultantOrganisation,
    UserBreeds,
    Nutrients,
    QuickFeedLists,
    Treatments,
    Requirements,
    AdvancedSettings,
    Diagnostics,
};

inline constexpr int PrefsPageCount = 8;

enum class TPrefsCommand {
    SettingsButton,
    SaveFolderMenu,
    DiagnosticsMenu,
    QuickFeedListButton,
    QuickFeedListMenu,
    CompanyMenu,
    NutrientsMenu,
    AdvancedMenu,
    BreedsMenu,
    TreatmentsMenu,
    NewTreatmentButton,
};

// The page a command selects.
constexpr TPrefsPage PageForCommand(TPrefsCommand Command)
{
    switch (Command) {
    case TPrefsCommand::QuickFeedListButton:
    case TPrefsCommand::QuickFeedListMenu: return TPrefsPage::QuickFeedLists;
    case TPrefsCommand::CompanyMenu: return TPrefsPage::ConsultantOrganisation;
    case TPrefsCommand::NutrientsMenu: return TPrefsPage::Nutrients;
    case TPrefsCommand::AdvancedMenu: return TPrefsPage::AdvancedSettings;
    case TPrefsCommand::BreedsMenu: return TPrefsPage::UserBreeds;
    case TPrefsCommand::TreatmentsMenu:
    case TPrefsCommand::NewTreatmentButton: return TPrefsPage::Treatments;
    case TPrefsCommand::SettingsButton: return TPrefsPage::ConsultantOrganisation;
    case TPrefsCommand::SaveFolderMenu:
    case TPrefsCommand::DiagnosticsMenu: break;
    }
    return TPrefsPage::Diagnostics;
}
