// The figures the benchmark prints, one "name: value" line each.
#pragma once
#include <cstdint>
#include <string>

void Figure(const std::string& name, uint64_t value);

void LogLineStackFigure();
void ManagerFigures();
void LoggerFigures();
void VuzlogFigures();
