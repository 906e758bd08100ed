#pragma once
// The content commands of tintway-levels: generate one level, generate the shipped set, report on
// levels, play them with the model player.
namespace twc {

int GenerateCommand(int argc, char** argv);
int GenerateAllCommand(int argc, char** argv);
int ReportCommand(int argc, char** argv);
int PlaytestCommand(int argc, char** argv);

}  // namespace twc
