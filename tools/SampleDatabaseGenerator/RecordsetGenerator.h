#pragma once

#include "RecordingPlan.h"

#include <QRandomGenerator>
#include <QVariant>

// Produces the record sets of a plan one after the other, each as a row of the newest
// record-set layout. The values come from a fixed seed, so the same plan always gives the
// same rows when they are asked for in order.
class RecordsetGenerator
{
public:
    explicit RecordsetGenerator(const RecordingPlan& plan);

    void fillRow(int recordsetIndex, QVariantList& row);

private:
    QVariant signalValue(int signal, int recordedSignals);

    RecordingPlan plan_;
    QRandomGenerator random_;
};
