#pragma once

class AccStandin;

// Finished documents of this month for the operations history, added to the
// demo's collections (so installed after accInstallDemoData): two posted
// purchases, a draft, a fully returned one and one returned in part; a
// posted expense and receipt and a draft of each; a posted stock count and a
// draft; a posted manufacturing issue and waste issue and a draft of each.
// Each is a copy of a demo document of its kind, dated between the first of
// the month and today, with its own id and number.
void accInstallHistoryDemo(AccStandin &standin);
