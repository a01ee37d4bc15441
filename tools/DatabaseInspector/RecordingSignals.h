#pragma once

// The signals of one recording as the inspector's views show them: in the recording's order,
// each headed "name [unit]", and the value a record set holds for each.

#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/Recordset.h"

#include <QHash>
#include <QMap>
#include <QVector>

class RecordingSignals
{
public:
    explicit RecordingSignals(const QMap<int, quorin::domain::types::ChamberSignal>& signalMap = {});

    int count() const { return signals_.size(); }
    const quorin::domain::types::ChamberSignal& at(int index) const { return signals_.at(index); }
    // The unit text of the signal; empty for digital signals and units the layer does not know.
    QString unitText(int index) const;
    // "name [unit]", or the name alone when there is no unit text.
    QString heading(int index) const;

    // The value of every signal in this order, read from the record set's pairs by signal id;
    // a signal without a value in the record set is missing there. Digital values are 0 or 1.
    void valuesOf(const quorin::domain::types::Recordset& recordset, QVector<float>& values,
                  QVector<bool>& present) const;

private:
    QVector<quorin::domain::types::ChamberSignal> signals_;
    QHash<int, int> indexOfSignal_;
};
