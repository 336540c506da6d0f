<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>View the report on video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Send E-mail</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Data inválida</source>
        <translation>Invalid date</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. 
Deseja sobrescrever o arquivo existente?</source>
        <translation>The file already exists. 
Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Report exported successfully</translation>
    </message>
    <message>
        <source>Exportação concluída! 
Deseja visualizar a planilha?</source>
        <translation>Export finished! 
Do you want to view the spreadsheet?</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>Error writing the file! Please check that Office or OpenOffice is installed.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.
Verifique se algum destes softwares estão instalado!</source>
        <translation>Microsoft Excel or OpenOffice could not be started.
Check that one of them is installed!</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No path was given to save the file. Please check!</translation>
    </message>
    <message>
        <source>Não há consulta para exportar.</source>
        <translation>There is no query to export.</translation>
    </message>
    <message>
        <source>Não há relatório para exportar.</source>
        <translation>There is no report to export.</translation>
    </message>
    <message>
        <source>O ano do campo &quot;%1&quot; deve estar entre %2 e %3.</source>
        <translation>The year of the field &quot;%1&quot; must be between %2 and %3.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>S&amp;alvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Find a record</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Show details of the selected item</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Print the query data</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Chart</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Show the query chart</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal Size</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Não foi possível exibir a mensagem do erro.

%1

Erro original:
%2</source>
        <translation>The error message could not be shown.

%1

Original error:
%2</translation>
    </message>
</context>
<context>
    <name>rpt::Viewer</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Página %1 de ...</source>
        <translation>Page %1 of ...</translation>
    </message>
</context>
<context>
    <name>rpt::Report</name>
    <message>
        <source>Gerando o relatório...</source>
        <translation>Generating the report...</translation>
    </message>
    <message>
        <source>A impressora é usada pelo comando de impressão da janela, não pelo relatório.</source>
        <translation>The printer is used by the window's print command, not by the report.</translation>
    </message>
    <message>
        <source>Informe o nome do arquivo do relatório.</source>
        <translation>Enter the name of the report's file.</translation>
    </message>
    <message>
        <source>Dispositivo de impressão desconhecido: %1</source>
        <translation>Unknown print device: %1</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão em &quot;%1&quot;.</source>
        <translation>Could not start printing on &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Nenhuma das páginas escolhidas existe no relatório, que tem %1 página(s).</source>
        <translation>None of the chosen pages exists in the report, which has %1 page(s).</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo temporário da impressão em &quot;%1&quot;: %2</source>
        <translation>Could not create the print&apos;s temporary file in &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Informe o nome do arquivo da impressão.</source>
        <translation>Enter the name of the file to print to.</translation>
    </message>
    <message>
        <source>A impressora &quot;%1&quot; não existe mais no servidor de impressão.</source>
        <translation>Printer &quot;%1&quot; no longer exists on the print server.</translation>
    </message>
    <message>
        <source>arquivo temporário da impressão</source>
        <translation>the print&apos;s temporary file</translation>
    </message>
    <message>
        <source>Não foi possível ler as páginas do relatório guardadas na pasta temporária &quot;%1&quot;: %2</source>
        <translation>Could not read the report&apos;s pages kept in the temporary folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Não foi possível guardar as páginas do relatório na pasta temporária &quot;%1&quot;: %2</source>
        <translation>Could not keep the report&apos;s pages in the temporary folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Uma página do relatório guardada na pasta temporária não pôde ser lida.</source>
        <translation>A page of the report kept in the temporary folder could not be read.</translation>
    </message>
</context>
<context>
    <name>report_framework::ProgressoRelatorio</name>
    <message>
        <source>Aguarde</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>Aguarde...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>Cancelando...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Exportando: linha %L1 de %L2</source>
        <translation>Exporting: row %L1 of %L2</translation>
    </message>
    <message>
        <source>Imprimindo: página %L1 de %L2</source>
        <translation>Printing: page %L1 of %L2</translation>
    </message>
    <message>
        <source>Lendo os dados: %L1 linhas lidas</source>
        <translation>Reading the data: %L1 rows read</translation>
    </message>
    <message>
        <source>Preparando as páginas: linha %L1 de %L2</source>
        <translation>Preparing the pages: row %L1 of %L2</translation>
    </message>
    <message>
        <source>Imprimindo: página %L1</source>
        <translation>Printing: page %L1</translation>
    </message>
</context>
<!-- The preview's find and zoom, the export dialog's folder check, the progress window, printing without a printer. -->
<context>
    <name>TF_Preview</name>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Localizar um texto nas páginas (F3: próxima, Shift+F3: anterior)</source>
        <translation>Find a text on the pages (F3: next, Shift+F3: previous)</translation>
    </message>
    <message>
        <source>Localizar ...</source>
        <translation>Find ...</translation>
    </message>
    <message>
        <source>Localizar próxima</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>Localizar anterior</source>
        <translation>Find previous</translation>
    </message>
    <message>
        <source>Ampliar</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Reduzir</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Tamanho normal</source>
        <translation>Actual size</translation>
    </message>
</context>
<context>
    <name>report_framework::TF_Preview</name>
    <message>
        <source>Texto não encontrado: &quot;%1&quot;</source>
        <translation>Text not found: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>report_framework::ProgressoRelatorio</name>
    <message>
        <source>Executando a consulta...</source>
        <translation>Running the query...</translation>
    </message>
</context>
<context>
    <name>report_framework::TF_RelatorioExportar</name>
    <message>
        <source>Pasta de trabalho do Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Não é possível gravar na pasta &quot;%1&quot;. Verifique se ela existe e se você tem permissão para gravar nela.</source>
        <translation>Cannot write to the folder &quot;%1&quot;. Check that it exists and that you may write to it.</translation>
    </message>
</context>
<context>
    <name>rpt::Report</name>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;.</source>
        <translation>Could not write the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Nenhuma impressora está instalada. Escolha imprimir em um arquivo PDF.</source>
        <translation>No printer is installed. Choose to print to a PDF file.</translation>
    </message>
</context>
<!-- A report whose rows were taken away while it was laid out or exported. -->
<context>
    <name>report_framework::QueryPipeline</name>
    <message>
        <source>O relatório não pôde ser concluído: a leitura dos dados foi interrompida.</source>
        <translation>The report could not be finished: reading the data was interrupted.</translation>
    </message>
</context>
<!-- The ABT050 window's filters and messages, the search dialogs, the accounting window, the titles of the messages. -->
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Process Completed ::.</translation>
    </message>
    <message>
        <source>ABT050 - Relatório de Saldo Disponível por Vencimento</source>
        <translation>ABT050 - Available Balance by Due Date Report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Opções</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Analítico</source>
        <translation>Detailed</translation>
    </message>
    <message>
        <source>Sintético</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Data inicial do período</source>
        <translation>Start date of the period</translation>
    </message>
    <message>
        <source>Data final do período</source>
        <translation>End date of the period</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server's date and time are very different from this computer's.</translation>
    </message>
    <message>
        <source>Atenção! A Data Inicial não pode ser maior que a Data Final</source>
        <translation>Attention! The start date cannot be later than the end date</translation>
    </message>
    <message>
        <source>Não há dados para a Impressão do Relatório! </source>
        <translation>There is no data to print the report!</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Filter error!</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Looks for the text anywhere in the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Looks for the text at the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Looks for the text at the end of the field</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact case</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>controls::TDBGrid</name>
    <message>
        <source>&lt;Nenhum registro para exibir&gt;</source>
        <translation>&lt;No records to display&gt;</translation>
    </message>
</context>
<context>
    <name>report_framework::ProgressoRelatorio</name>
    <message>
        <source>Gravando o arquivo...</source>
        <translation>Writing the file...</translation>
    </message>
</context>
<context>
    <name>report_framework::imprimir</name>
    <message>
        <source>&quot;%1&quot; não é uma lista de páginas. Separe as páginas e os intervalos por vírgulas, como em 1,3-5,8.</source>
        <translation>&quot;%1&quot; is not a list of pages. Separate pages and ranges with commas, as in 1,3-5,8.</translation>
    </message>
    <message>
        <source>O relatório foi enviado à impressora &quot;%1&quot;, mas a fila dela está parada: ele aguarda na fila e só será impresso quando a fila for reativada.</source>
        <translation>The report was sent to printer &quot;%1&quot;, but its queue is stopped: it waits in the queue and will only be printed when the queue is resumed.</translation>
    </message>
    <message>
        <source>Situação da impressora: %1</source>
        <translation>Printer status: %1</translation>
    </message>
    <message>
        <source>O relatório foi gravado no arquivo &quot;%1&quot;.</source>
        <translation>The report was saved to the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>O relatório não foi impresso.</source>
        <translation>The report was not printed.</translation>
    </message>
</context>
<context>
    <name>rpt::PrintQueue</name>
    <message>
        <source>A impressora &quot;%1&quot; não existe mais no servidor de impressão.</source>
        <translation>Printer &quot;%1&quot; no longer exists on the print server.</translation>
    </message>
    <message>
        <source>A impressora &quot;%1&quot; recusou o relatório: %2</source>
        <translation>Printer &quot;%1&quot; refused the report: %2</translation>
    </message>
    <message>
        <source>o servidor de impressão cancelou o trabalho %1.</source>
        <translation>the print server cancelled job %1.</translation>
    </message>
</context>
</TS>
